// Writes the start screen's resources, drawn with the kit's own renderer: the start images
// (resources/images/launchImage640x960.png and launchImage640x1136.png), the guide button
// (icon_experienceBtn@2x.png), the share icon of the web pages (video_share@2x.png) and the guide
// video resources/kelvora.mp4: an MP4 file (ISO base media) with one Motion-JPEG video track
// ('mp4v' sample entry, object type 0x6C), 160x284 pixels, 12 frames at 6 frames a second.
// Run once from the repository root; the output is committed as data. Build it against a build
// folder's libraries, e.g.:
//   B=build/startweb; g++ -std=c++20 -fsanitize=address,undefined -I. scripts/make-start-resources.cpp \
//     $B/libkit_render.a $B/libkit_ui.a $B/libkit_foundation.a \
//     $(pkg-config --libs pangocairo sdl2 stb libcrypto) -o /tmp/make-start-resources && /tmp/make-start-resources

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kit/render/Renderer.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/View.h"

namespace {

// The accent is the background of both start images and of every guide-video frame, since
// videoFrame draws on top of startScreen.
const kit::Color kAccent = kit::Color::fromHex(0xEF4824);

// Each piece of text in the images comes through here: white, centred across the frame's width, in
// the given point size.
std::shared_ptr<kit::Label> label(const std::string& text, kit::Rect frame, double size) {
    auto view = kit::make<kit::Label>(frame);
    view->setText(text);
    view->setFont(kit::Font::named("STHeitiSC-Light", size));
    view->setTextColor(kit::Color::whiteColor());
    view->setTextAlignment(kit::TextAlignment::Center);
    return view;
}

// The brand over the accent colour, the name centred a little above the middle.
std::shared_ptr<kit::View> startScreen(double width, double height) {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, width, height});
    root->setBackgroundColor(kAccent);
    // For the 480-point screen the middle is 201.6, so the name's label starts at 161.6 and the
    // tagline at 225.6. For the 568-point screen the middle is 238.56.
    double middle = height * 0.42;
    root->addSubview(label("Kelvora", {0, middle - 40, width, 56}, 44));
    root->addSubview(label("全球购 · 正品直邮", {0, middle + 24, width, 24}, 17));
    // The footer sits 48 points above the bottom edge; on the 480-point screen it spans 432 to
    // 452.
    root->addSubview(label("kelvora.example", {0, height - 48, width, 20}, 12));
    return root;
}

std::shared_ptr<kit::View> experienceButton() {
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 128, 35});
    root->setBackgroundColor(kit::Color::fromWhite(1, 0.15));
    // A radius of half the 35-point height rounds both ends fully. main draws this button at scale
    // 2 into the @2x file.
    root->setCornerRadius(17.5);
    root->setBorderWidth(1.5);
    root->setBorderColor(kit::Color::whiteColor());
    root->addSubview(label("立即体验", {0, 0, 128, 35}, 16));
    return root;
}

// A share glyph in the navigation bar's grey: three dots joined by two strokes.
std::shared_ptr<kit::View> shareIcon() {
    const kit::Color grey = kit::Color::fromHex(0x666666);
    auto root = kit::make<kit::View>(kit::Rect{0, 0, 22, 22});
    // The dot is centred on (x, y): a 7-point square whose radius of 3.5 turns it into a circle.
    auto dot = [&](double x, double y) {
        auto view = kit::make<kit::View>(kit::Rect{x - 3.5, y - 3.5, 7, 7});
        view->setBackgroundColor(grey);
        view->setCornerRadius(3.5);
        root->addSubview(view);
    };
    auto stroke = [&](double x, double y, double w) {
        auto view = kit::make<kit::View>(kit::Rect{x, y, w, 2});
        view->setBackgroundColor(grey);
        root->addSubview(view);
    };
    // The two 2-point strokes run from x 5 to 17 at y 7 and y 14. The dots sit at the left middle
    // (4.5, 11) and at the right top and bottom corners.
    stroke(5, 7, 12);
    stroke(5, 14, 12);
    dot(4.5, 11);
    dot(17.5, 4.5);
    dot(17.5, 17.5);
    return root;
}

// Without opaque, the backdrop is set to clear so the button and icon keep transparent corners. On
// failure the error is printed with the path and false is returned, so main goes on to the other
// files.
bool writePng(kit::View& root, double scale, const std::string& path, bool opaque) {
    kit::Renderer renderer(scale);
    renderer.setDrawsStatusBar(false);
    if (!opaque) renderer.setBackdrop(kit::Color::clearColor());
    std::string error;
    if (!renderer.writePng(root, path, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// One guide-video frame: the start screen with a bar that grows over the loop.
kit::Bytes videoFrame(int index, int count) {
    auto root = startScreen(320, 568);
    // The bar grows with the frame index: index 0 of 12 gives 240 × 1 / 12 = 20 points, and index
    // 11 gives the full 240, ending at x 280.
    auto bar = kit::make<kit::View>(kit::Rect{40, 400, 240.0 * (index + 1) / count, 4});
    bar->setBackgroundColor(kit::Color::whiteColor());
    root->addSubview(bar);
    // Scale 0.5 turns the 320×568 screen into 160×284 pixels, the size that writeGuideVideo writes
    // into the sample entry and the track header.
    kit::Renderer renderer(0.5);
    renderer.setDrawsStatusBar(false);
    kit::Canvas canvas = renderer.render(*root);
    kit::Bytes rgba;
    for (int y = 0; y < canvas.pixelHeight(); ++y)
        for (int x = 0; x < canvas.pixelWidth(); ++x) {
            kit::Color c = canvas.pixelAt(x, y);
            for (double component : {c.red, c.green, c.blue, c.alpha})
                rgba.push_back(static_cast<std::uint8_t>(component * 255 + 0.5));
        }
    // An empty result here makes writeGuideVideo give up before it writes anything.
    return kit::Image::fromRgba(std::move(rgba), canvas.pixelWidth(), canvas.pixelHeight()).jpegData(0.7);
}

// ISO base media boxes, big-endian.
class Box {
public:
    // The type's four characters start the content. bytes() prepends the size only when it is
    // called, so the content can keep growing until then.
    explicit Box(const char* type) { _bytes.insert(_bytes.end(), type, type + 4); }
    Box& u8(std::uint8_t v) { _bytes.push_back(v); return *this; }
    Box& u16(std::uint16_t v) { return u8(v >> 8).u8(v & 0xFF); }
    Box& u24(std::uint32_t v) { return u8((v >> 16) & 0xFF).u16(v & 0xFFFF); }
    // The value is written big-endian: u32(0x12345678) becomes u16(0x1234) then u16(0x5678), which
    // gives the bytes 12 34 56 78.
    Box& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Box& text(const std::string& s) { _bytes.insert(_bytes.end(), s.begin(), s.end()); return *this; }
    Box& zeros(int n) { _bytes.insert(_bytes.end(), n, 0); return *this; }
    Box& raw(const std::vector<std::uint8_t>& b) { _bytes.insert(_bytes.end(), b.begin(), b.end()); return *this; }
    Box& full(std::uint8_t version, std::uint32_t flags) { return u8(version).u24(flags); }
    // This copies the child's bytes() at the time of the call, so the child must be complete
    // first; later changes to the child are not seen.
    Box& child(const Box& box) { return raw(box.bytes()); }
    Box& matrix() { return u32(0x10000).zeros(12).u32(0x10000).zeros(12).u32(0x40000000); }
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        // The size counts its own 4 bytes plus the type and content; a Box("mdat") with no content
        // comes to 8.
        std::uint32_t size = static_cast<std::uint32_t>(_bytes.size() + 4);
        for (int shift : {24, 16, 8, 0}) out.push_back((size >> shift) & 0xFF);
        out.insert(out.end(), _bytes.begin(), _bytes.end());
        return out;
    }

private:
    std::vector<std::uint8_t> _bytes;
};

// An MPEG-4 descriptor: tag, one-byte length, body.
std::vector<std::uint8_t> descriptor(std::uint8_t tag, const std::vector<std::uint8_t>& body) {
    // The length is a single byte from body.size(). Here the ES body is 3 + 15 + 3 = 21 bytes, so
    // descriptor(3, es) takes 23.
    std::vector<std::uint8_t> out{tag, static_cast<std::uint8_t>(body.size())};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Box sampleDescription(int width, int height) {
    std::vector<std::uint8_t> decoderConfig = {0x6C, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> es = {0, 1, 0};
    auto config = descriptor(4, decoderConfig);
    auto sl = descriptor(6, {2});
    es.insert(es.end(), config.begin(), config.end());
    es.insert(es.end(), sl.begin(), sl.end());
    Box esds("esds");
    esds.full(0, 0).raw(descriptor(3, es));
    Box mp4v("mp4v");
    mp4v.zeros(6).u16(1).zeros(16).u16(width).u16(height).u32(0x480000).u32(0x480000).u32(0).u16(1);
    std::string name = "Kelvora guide";
    // The compressor name is a length byte followed by 31 bytes of name and zero padding. "Kelvora
    // guide" has 13 characters, which leaves 18 zeros.
    mp4v.u8(static_cast<std::uint8_t>(name.size())).text(name).zeros(31 - static_cast<int>(name.size()));
    mp4v.u16(0x18).u16(0xFFFF).child(esds);
    Box stsd("stsd");
    stsd.full(0, 0).u32(1).child(mp4v);
    return stsd;
}

Box track(const std::vector<std::uint32_t>& sizes, std::uint32_t dataOffset, int width, int height,
          std::uint32_t durationMs, std::uint32_t frameMs) {
    Box stts("stts"), stsc("stsc"), stsz("stsz"), stco("stco");
    // A single run gives every sample the same delta of frameMs, counted in the media timescale of
    // 1000 that mdhd sets.
    stts.full(0, 0).u32(1).u32(static_cast<std::uint32_t>(sizes.size())).u32(frameMs);
    // One entry puts all the samples in chunk 1, with sample description 1. That one chunk starts
    // at the offset that stco gives.
    stsc.full(0, 0).u32(1).u32(1).u32(static_cast<std::uint32_t>(sizes.size())).u32(1);
    // A sample size of 0 means a size for each sample follows; here there are 12.
    stsz.full(0, 0).u32(0).u32(static_cast<std::uint32_t>(sizes.size()));
    for (std::uint32_t size : sizes) stsz.u32(size);
    stco.full(0, 0).u32(1).u32(dataOffset);
    Box stbl("stbl");
    stbl.child(sampleDescription(width, height)).child(stts).child(stsc).child(stsz).child(stco);
    Box url("url ");
    url.full(0, 1);
    Box dref("dref");
    dref.full(0, 0).u32(1).child(url);
    Box dinf("dinf");
    dinf.child(dref);
    Box vmhd("vmhd");
    vmhd.full(0, 1).zeros(8);
    Box minf("minf");
    minf.child(vmhd).child(dinf).child(stbl);
    Box hdlr("hdlr");
    hdlr.full(0, 0).u32(0).text("vide").zeros(12).text("VideoHandler").u8(0);
    Box mdhd("mdhd");
    mdhd.full(0, 0).u32(0).u32(0).u32(1000).u32(durationMs).u16(0x55C4).u16(0);
    Box mdia("mdia");
    mdia.child(mdhd).child(hdlr).child(minf);
    Box tkhd("tkhd");
    // The track ID is 1. The width and height that follow are 16.16 fixed point: 160 << 16.
    tkhd.full(0, 3).u32(0).u32(0).u32(1).u32(0).u32(durationMs).zeros(8).u16(0).u16(0).u16(0).u16(0);
    tkhd.matrix().u32(static_cast<std::uint32_t>(width) << 16).u32(static_cast<std::uint32_t>(height) << 16);
    Box trak("trak");
    trak.child(tkhd).child(mdia);
    return trak;
}

bool writeGuideVideo(const std::string& path) {
    constexpr int kFrames = 12;
    // Integer division makes each frame 166 ms, so the 12 frames last 1992 ms rather than 2000.
    constexpr std::uint32_t kFrameMs = 1000 / 6;
    std::vector<std::uint8_t> frames;
    std::vector<std::uint32_t> sizes;
    for (int i = 0; i < kFrames; ++i) {
        kit::Bytes jpeg = videoFrame(i, kFrames);
        if (jpeg.empty()) return false;
        sizes.push_back(static_cast<std::uint32_t>(jpeg.size()));
        frames.insert(frames.end(), jpeg.begin(), jpeg.end());
    }
    Box ftyp("ftyp");
    ftyp.text("isom").u32(0x200).text("isom").text("iso2").text("mp41");
    Box mdat("mdat");
    mdat.raw(frames);
    auto ftypBytes = ftyp.bytes();
    // The mdat box comes right after ftyp. ftyp is 4 + 4 + 4 + 4 + 4 + 4 = 24 bytes of type and
    // content plus its 4-byte size, 28 in all, so the frames start at 28 + 8 = 36. Because moov is
    // written last, its size never moves this offset.
    std::uint32_t dataOffset = static_cast<std::uint32_t>(ftypBytes.size() + 8);
    std::uint32_t durationMs = kFrameMs * kFrames;
    Box mvhd("mvhd");
    mvhd.full(0, 0).u32(0).u32(0).u32(1000).u32(durationMs).u32(0x10000).u16(0x100).zeros(10);
    // The last field, 2, is the next track ID, one past the only track's ID of 1.
    mvhd.matrix().zeros(24).u32(2);
    Box moov("moov");
    moov.child(mvhd).child(track(sizes, dataOffset, 160, 284, durationMs, kFrameMs));
    std::ofstream out(path, std::ios::binary);
    // The boxes are written in the order ftyp, mdat, moov, which dataOffset depends on. The stream
    // is checked only once, at the end: a failed open or any failed write leaves it false.
    for (const Box* box : {&ftyp, &mdat, &moov}) {
        auto bytes = box->bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main() {
    // Each later call comes before "&& ok", so every file is still attempted after a failure; the
    // exit status is 1 if any of them failed.
    bool ok = writePng(*startScreen(320, 480), 2, "resources/images/launchImage640x960.png", true);
    ok = writePng(*startScreen(320, 568), 2, "resources/images/launchImage640x1136.png", true) && ok;
    ok = writePng(*experienceButton(), 2, "resources/images/icon_experienceBtn@2x.png", false) && ok;
    ok = writePng(*shareIcon(), 2, "resources/images/video_share@2x.png", false) && ok;
    ok = writeGuideVideo("resources/kelvora.mp4") && ok;
    return ok ? 0 : 1;
}
