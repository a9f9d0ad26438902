// Writes the application's bundle pictures into resources/images, drawn with the kit's own renderer
// (every picture @2x except the two start images, which are full-screen 640-pixel-wide pictures), and
// the guide video resources/kelvora.mp4: an MP4 file (ISO base media) with one Motion-JPEG video
// track ('mp4v' sample entry, object type 0x6C), 160x284 pixels, 12 frames at 6 frames a second.
// Run once from the repository root; the output is committed as data. Build it against a build
// folder's libraries, e.g.:
//   B=build/images; g++ -std=c++20 -fsanitize=address,undefined -I. scripts/make-images.cpp \
//     $B/libkit_render.a $B/libkit_ui.a $B/libkit_foundation.a -llitehtml -lgumbo \
//     $(pkg-config --libs pangocairo sdl2 stb libcrypto icu-uc icu-i18n expat) -o /tmp/make-images && /tmp/make-images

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

const kit::Color kAccent = kit::Color::fromRGB(239, 72, 36);
const kit::Color kDarkGrey = kit::Color::fromRGB(51, 51, 51);
const kit::Color kGrey = kit::Color::fromRGB(153, 153, 153);
const kit::Color kLightGrey = kit::Color::fromRGB(221, 221, 221);
const kit::Color kWhite = kit::Color::whiteColor();

// One picture to write: its file name in resources/images and the tree that draws it. Opaque ones
// keep the renderer's white backdrop; the others are transparent where nothing draws.
struct Picture {
    std::string file;
    std::shared_ptr<kit::View> view;
    bool opaque = false;
};

// Shared shapes ------------------------------------------------------------------------------------

std::shared_ptr<kit::View> canvas(double width, double height) {
    return kit::make<kit::View>(kit::Rect{0, 0, width, height});
}

std::shared_ptr<kit::Label> text(const std::string& words, kit::Rect frame, double size, kit::Color color) {
    auto view = kit::make<kit::Label>(frame);
    view->setText(words);
    view->setFont(kit::Font::named("STHeitiSC-Light", size));
    view->setTextColor(color);
    view->setTextAlignment(kit::TextAlignment::Center);
    return view;
}

// A filled rectangle with the given corner radius (half the short side makes a pill or a dot).
std::shared_ptr<kit::View> block(kit::Rect frame, kit::Color color, double radius = 0) {
    auto view = kit::make<kit::View>(frame);
    view->setBackgroundColor(color);
    view->setCornerRadius(radius);
    return view;
}

// An outline: a clear rectangle with a border.
std::shared_ptr<kit::View> outline(kit::Rect frame, kit::Color color, double width, double radius) {
    auto view = kit::make<kit::View>(frame);
    view->setBorderWidth(width);
    view->setBorderColor(color);
    view->setCornerRadius(radius);
    return view;
}

std::shared_ptr<kit::View> dot(double side, kit::Color color) {
    return block({0, 0, side, side}, color, side / 2);
}

// Start screen and guide ---------------------------------------------------------------------------

// The brand over the accent colour, the name centred a little above the middle.
std::shared_ptr<kit::View> startScreen(double width, double height) {
    auto root = block({0, 0, width, height}, kAccent);
    double middle = height * 0.42;
    root->addSubview(text("Kelvora", {0, middle - 40, width, 56}, 44, kWhite));
    root->addSubview(text("全球购 · 正品直邮", {0, middle + 24, width, 24}, 17, kWhite));
    root->addSubview(text("kelvora.example", {0, height - 48, width, 20}, 12, kWhite));
    return root;
}

std::shared_ptr<kit::View> experienceButton() {
    auto root = outline({0, 0, 128, 35}, kWhite, 1.5, 17.5);
    root->setBackgroundColor(kit::Color::fromWhite(1, 0.15));
    root->addSubview(text("立即体验", {0, 0, 128, 35}, 16, kWhite));
    return root;
}

// The web pages' share glyph in the navigation bar's grey: three dots joined by two strokes.
std::shared_ptr<kit::View> shareIcon() {
    const kit::Color grey = kit::Color::fromRGB(102, 102, 102);
    auto root = canvas(22, 22);
    root->addSubview(block({5, 7, 12, 2}, grey));
    root->addSubview(block({5, 14, 12, 2}, grey));
    for (auto [x, y] : {std::pair{4.5, 11.0}, {17.5, 4.5}, {17.5, 17.5}})
        root->addSubview(block({x - 3.5, y - 3.5, 7, 7}, grey, 3.5));
    return root;
}

std::vector<Picture> startPictures() {
    return {
        {"launchImage640x960.png", startScreen(320, 480), true},
        {"launchImage640x1136.png", startScreen(320, 568), true},
        {"icon_experienceBtn@2x.png", experienceButton()},
        {"video_share@2x.png", shareIcon()},
    };
}

// Share sheet --------------------------------------------------------------------------------------

constexpr double kPlatformSide = 40;

// A round badge in the platform's colour with a short white word.
std::shared_ptr<kit::View> platformIcon(kit::Color colour, const std::string& word) {
    auto root = dot(kPlatformSide, colour);
    root->addSubview(text(word, {0, 0, kPlatformSide, kPlatformSide}, 13, kWhite));
    return root;
}

// Moments: the badge with a white ring inside.
std::shared_ptr<kit::View> timelineIcon() {
    auto root = dot(kPlatformSide, kit::Color::fromHex(0x3CB034));
    double ring = kPlatformSide - 18;
    root->addSubview(outline({9, 9, ring, ring}, kWhite, 3, ring / 2));
    return root;
}

std::shared_ptr<kit::View> closeIcon() {
    auto root = canvas(20, 20);
    root->addSubview(text("×", {0, -2, 20, 22}, 22, kGrey));
    return root;
}

std::vector<Picture> sharePictures() {
    return {
        {"button_close@2x.png", closeIcon()},
        {"login_wechatTimeline@2x.png", timelineIcon()},
        {"login_wechat@2x.png", platformIcon(kit::Color::fromHex(0x2DC100), "微信")},
        {"login_sina@2x.png", platformIcon(kit::Color::fromHex(0xE6162D), "微博")},
    };
}

// Home feed ----------------------------------------------------------------------------------------

std::shared_ptr<kit::View> heart(const std::string& shape, kit::Color color) {
    auto root = canvas(20, 20);
    root->addSubview(text(shape, {0, -1, 20, 22}, 17, color));
    return root;
}

// The play mark over video pictures: a white ring on a dark disc of the side, with a triangle.
std::shared_ptr<kit::View> playMark(double side = 54, double ring = 2, double triangle = 22) {
    auto root = outline({0, 0, side, side}, kWhite, ring, side / 2);
    root->setBackgroundColor(kit::Color::fromRGB(0, 0, 0, 0.45));
    root->addSubview(text("▶", {side * 0.07, 0, side * 0.93, side}, triangle, kWhite));
    return root;
}

// Shown while a wide picture loads.
std::shared_ptr<kit::View> widePlaceholder() {
    auto root = block({0, 0, 375, 200}, kit::Color::fromRGB(238, 238, 238));
    root->addSubview(text("Kelvora", {0, 0, 375, 200}, 28, kit::Color::fromRGB(204, 204, 204)));
    return root;
}

std::shared_ptr<kit::View> rowArrow() {
    auto root = canvas(7, 13);
    root->addSubview(text("›", {-3, -5, 13, 22}, 18, kGrey));
    return root;
}

std::vector<Picture> homePictures() {
    return {
        {"icon_love_normal@2x.png", heart("♡", kGrey)},
        {"icon_love_selected@2x.png", heart("♥", kAccent)},
        {"button_video_play@2x.png", playMark()},
        {"placeholder_long@2x.png", widePlaceholder()},
        // Grey, so the dot shows on the white rules row of the goods page as well as on pictures.
        {"icon_pageControl_normal@2x.png", dot(8, kit::Color::fromRGB(187, 187, 187))},
        {"icon_pageControl_selected@2x.png", dot(8, kWhite)},
        {"arrow_gray_right@2x.png", rowArrow()},
    };
}

// Goods page header --------------------------------------------------------------------------------

// The platform mark after the price.
std::shared_ptr<kit::View> platformMark() {
    auto root = block({0, 0, 49, 15}, kAccent, 3);
    root->addSubview(text("平台自营", {0, 0, 49, 15}, 10, kWhite));
    return root;
}

// A guarantee badge of the store block: one character in an accent ring.
std::shared_ptr<kit::View> guaranteeBadge(const std::string& character) {
    auto root = outline({0, 0, 39, 39}, kAccent, 1.5, 19.5);
    root->addSubview(text(character, {0, 0, 39, 39}, 18, kAccent));
    return root;
}

std::vector<Picture> goodsHeaderPictures() {
    return {
        {"icon_self@2x.png", platformMark()},
        {"icon_renzheng@2x.png", guaranteeBadge("证")},
        {"icon_zhengpin@2x.png", guaranteeBadge("正")},
        {"icon_dangbao@2x.png", guaranteeBadge("保")},
    };
}

// Controls -----------------------------------------------------------------------------------------

// The information mark beside the underlined tax word: a white "i" on a grey dot.
std::shared_ptr<kit::View> aboutTaxIcon() {
    auto root = dot(14, kGrey);
    root->addSubview(block({6.25, 3, 1.5, 1.5}, kWhite, 0.75));
    root->addSubview(block({6.25, 5.5, 1.5, 5.5}, kWhite, 0.5));
    return root;
}

// The default avatar: a white head and shoulders on a grey disc that cuts them off.
std::shared_ptr<kit::View> avatar(double side) {
    double k = side / 40;
    auto root = dot(side, kLightGrey);
    root->setMasksToBounds(true);
    root->addSubview(block({12.5 * k, 7.5 * k, 15 * k, 15 * k}, kWhite, 7.5 * k));
    root->addSubview(block({7 * k, 25 * k, 26 * k, 26 * k}, kWhite, 13 * k));
    return root;
}

// The quantity stepper: minus | number | plus in a thin grey frame; the end cells are square, as
// the stepper lays its buttons over them.
std::shared_ptr<kit::View> countingBackground() {
    constexpr double kWidth = 117, kHeight = 27, kLine = 1, kMark = 9, kStroke = 1.5;
    auto root = outline({0, 0, kWidth, kHeight}, kLightGrey, kLine, 3);
    root->setBackgroundColor(kWhite);
    root->addSubview(block({kHeight - kLine, 0, kLine, kHeight}, kLightGrey));
    root->addSubview(block({kWidth - kHeight, 0, kLine, kHeight}, kLightGrey));
    double middle = (kHeight - kStroke) / 2, inset = (kHeight - kMark) / 2;
    root->addSubview(block({inset, middle, kMark, kStroke}, kGrey));
    double plusLeft = kWidth - kHeight + inset;
    root->addSubview(block({plusLeft, middle, kMark, kStroke}, kGrey));
    root->addSubview(block({plusLeft + (kMark - kStroke) / 2, inset, kStroke, kMark}, kGrey));
    return root;
}

// The image previewer's delete button, white for its black bar: a bin with a lid and a handle,
// centred in the button's 65x35 points.
// The waste bin: grey, so it shows on the previewer's black bar and on the white address rows.
std::shared_ptr<kit::View> deleteButton() {
    auto root = canvas(65, 35);
    root->addSubview(outline({29.5, 7.5, 6, 4}, kGrey, 1.5, 1));
    root->addSubview(block({24, 10.5, 17, 2}, kGrey, 1));
    root->addSubview(outline({26, 13.5, 13, 14.5}, kGrey, 1.5, 2));
    root->addSubview(block({29.9, 16.5, 1.2, 8.5}, kGrey, 0.6));
    root->addSubview(block({33.9, 16.5, 1.2, 8.5}, kGrey, 0.6));
    return root;
}

// The back arrow of the navigation bars: grey, so it shows on the light bars and on the black ones.
std::shared_ptr<kit::View> backArrow() {
    auto root = canvas(12, 21);
    root->addSubview(text("‹", {-4, -9, 20, 36}, 32, kit::Color::fromRGB(102, 102, 102)));
    return root;
}

std::vector<Picture> controlPictures() {
    return {
        {"item_back@2x.png", backArrow()},
        {"aboutTaxIcon@2x.png", aboutTaxIcon()},
        {"avatar_small@2x.png", avatar(40)},
        {"bg_counting@2x.png", countingBackground()},
        {"button_delete@2x.png", deleteButton()},
    };
}

// Catalogue --------------------------------------------------------------------------------------

// The sort menu's marks: a small triangle pointing down or up.
std::shared_ptr<kit::View> sortMark(const std::string& shape, kit::Color color) {
    auto root = canvas(10, 10);
    root->addSubview(text(shape, {0, -1, 10, 12}, 8, color));
    return root;
}

// Over the picture of a goods whose stock is gone.
std::shared_ptr<kit::View> soldOutBadge() {
    auto root = outline({0, 0, 72, 72}, kWhite, 2, 36);
    root->setBackgroundColor(kit::Color::fromRGB(0, 0, 0, 0.5));
    root->addSubview(text("已售罄", {0, 0, 72, 72}, 15, kWhite));
    return root;
}

std::shared_ptr<kit::View> searchIcon() {
    auto root = canvas(16, 16);
    root->addSubview(outline({1, 1, 10, 10}, kGrey, 1.5, 5));
    root->addSubview(text("╲", {8, 7, 8, 9}, 8, kGrey));
    return root;
}

// The recommended store's badge in the top-left corner of its card.
std::shared_ptr<kit::View> recommendBadge() {
    auto root = block({0, 0, 31, 31}, kAccent);
    root->addSubview(text("荐", {0, 0, 31, 31}, 15, kWhite));
    return root;
}

std::vector<Picture> cataloguePictures() {
    return {
        {"down@2x.png", sortMark("▼", kGrey)},
        {"arrow_down@2x.png", sortMark("▼", kGrey)},
        {"arrow_up@2x.png", sortMark("▲", kAccent)},
        {"icon_saleNo@2x.png", soldOutBadge()},
        {"button_video_play_small@2x.png", playMark(44, 1.5, 17)},
        {"icon_search@2x.png", searchIcon()},
        {"shades_arrow@2x.png", sortMark("▼", kGrey)},
        {"icon_left_recommend@2x.png", recommendBadge()},
    };
}

// Order lines -------------------------------------------------------------------------------------

// The check box of a cart line and a store: a grey ring, or an accent disc with a white tick.
std::shared_ptr<kit::View> checkBox(bool checked) {
    if (!checked) return outline({0, 0, 20, 20}, kGrey, 1, 10);
    auto root = dot(20, kAccent);
    root->addSubview(text("✓", {0, 0, 20, 20}, 13, kWhite));
    return root;
}

// The promotion badge behind its type: an accent tag.
std::shared_ptr<kit::View> discountBadge() { return block({0, 0, 65, 15}, kAccent, 2); }

// The mark in the customs notice: an accent "!" in a ring.
std::shared_ptr<kit::View> promptMark() {
    auto root = outline({0, 2, 11, 11}, kAccent, 1, 5.5);
    root->addSubview(text("!", {0, 0, 11, 11}, 9, kAccent));
    auto frame = canvas(11, 15);
    frame->addSubview(root);
    return frame;
}

// The comment form's add button: a grey frame with a plus and its word.
std::shared_ptr<kit::View> photoAdd() {
    auto root = outline({0, 0, 50, 50}, kLightGrey, 1, 2);
    root->setBackgroundColor(kWhite);
    root->addSubview(block({17, 15, 16, 1.5}, kGrey));
    root->addSubview(block({24.25, 8, 1.5, 16}, kGrey));
    root->addSubview(text("添加图片", {0, 29, 50, 14}, 9, kGrey));
    return root;
}

// The latest step of a parcel: an accent pin (a dot over a short stem).
std::shared_ptr<kit::View> logisticsPin() {
    auto root = canvas(9, 12);
    root->addSubview(block({0, 0, 9, 9}, kAccent, 4.5));
    root->addSubview(block({3.5, 6, 2, 6}, kAccent, 1));
    root->addSubview(block({3, 3, 3, 3}, kWhite, 1.5));
    return root;
}

std::vector<Picture> orderPictures() {
    return {
        {"photo_add@2x.png", photoAdd()},
        {"icon_logisticsTrack@2x.png", logisticsPin()},
        {"button_check_normal@2x.png", checkBox(false)},
        {"button_check_selected@2x.png", checkBox(true)},
        {"icon_discount@2x.png", discountBadge()},
        {"icon_prompt@2x.png", promptMark()},
    };
}

// Addresses and coupons ---------------------------------------------------------------------------

// The default-address mark before "默认地址": a grey ring, or an accent disc with a white tick.
std::shared_ptr<kit::View> addressMark(bool chosen) {
    if (!chosen) return outline({0, 0, 16, 16}, kGrey, 1, 8);
    auto root = dot(16, kAccent);
    root->addSubview(text("✓", {0, 0, 16, 16}, 11, kWhite));
    return root;
}

// The address row's edit button: a grey pencil.
std::shared_ptr<kit::View> editButton() {
    auto root = canvas(22, 22);
    root->addSubview(text("✎", {0, 0, 22, 22}, 18, kGrey));
    return root;
}

// The stamp in a coupon card's corner, naming the coupon's state.
std::shared_ptr<kit::View> couponStamp(const std::string& state, kit::Color color) {
    auto root = outline({0, 0, 36, 36}, color, 1, 18);
    root->addSubview(text(state, {0, 0, 36, 36}, 8, color));
    return root;
}

std::vector<Picture> addressAndCouponPictures() {
    return {
        {"icon_address_normal@2x.png", addressMark(false)},
        {"icon_address_selected@2x.png", addressMark(true)},
        {"button_edit@2x.png", editButton()},
        {"icon_coupons_unused@2x.png", couponStamp("未使用", kAccent)},
        {"icon_coupons_used@2x.png", couponStamp("已使用", kGrey)},
        {"icon_coupons_outdate@2x.png", couponStamp("已过期", kGrey)},
        {"arrow_gray_up@2x.png", sortMark("▲", kGrey)},
    };
}

// Player and video pages --------------------------------------------------------------------------

// A white glyph on a faint dark disc, so that it shows on any picture; a mark that must be found
// on any frame (the floating picture's close) takes a deeper disc.
std::shared_ptr<kit::View> playerGlyph(const std::string& glyph, double side, double size, kit::Color color = kWhite,
                                       double shade = 0.35) {
    auto root = dot(side, kit::Color::fromRGB(0, 0, 0, shade));
    root->addSubview(text(glyph, {0, -1, side, side + 2}, size, color));
    return root;
}

std::shared_ptr<kit::View> sliderThumb(double side, kit::Color color) {
    auto root = canvas(side, side);
    auto knob = dot(side - 4, color);
    knob->setFrame({2, 2, side - 4, side - 4});
    root->addSubview(knob);
    return root;
}

std::shared_ptr<kit::View> qualityMark(kit::Color color) {
    auto root = outline({0, 0, 40, 25}, color, 1, 4);
    root->addSubview(text("高清", {0, 0, 40, 25}, 12, color));
    return root;
}

// The narrow tab at the right edge of the video page that opens the goods.
std::shared_ptr<kit::View> goodsTab() {
    auto root = block({0, 0, 30, 145}, kAccent, 6);
    auto words = text("查\n看\n商\n品", {0, 20, 30, 105}, 14, kWhite);
    words->setNumberOfLines(0);
    root->addSubview(words);
    return root;
}

std::shared_ptr<kit::View> serviceMark() {
    auto root = dot(30, kAccent);
    root->addSubview(text("客", {0, 0, 30, 30}, 15, kWhite));
    return root;
}

// The comment count's mark: a small speech bubble.
std::shared_ptr<kit::View> commentMark() {
    auto root = canvas(20, 20);
    root->addSubview(outline({2, 3, 16, 11}, kGrey, 1.5, 4));
    root->addSubview(block({6, 13, 3, 4}, kGrey, 1));
    return root;
}

std::vector<Picture> mediaPictures() {
    return {
        {"video_back@2x.png", playerGlyph("‹", 25, 24)},
        {"video_close@2x.png", playerGlyph("×", 25, 22, kWhite, 0.6)},
        {"button_pause@2x.png", playerGlyph("❚❚", 25, 10)},
        {"button_play@2x.png", playerGlyph("▶", 25, 12)},
        {"button_screen@2x.png", playerGlyph("⤢", 25, 15)},
        {"video_capture@2x.png", playerGlyph("◎", 25, 15)},
        {"video_love_normal@2x.png", playerGlyph("♡", 25, 15)},
        {"video_love_selected@2x.png", playerGlyph("♥", 25, 15, kAccent)},
        {"video_code_normal@2x.png", qualityMark(kWhite)},
        {"video_code_selected@2x.png", qualityMark(kAccent)},
        {"slider_normal@2x.png", sliderThumb(14, kWhite)},
        {"slider_highlighted@2x.png", sliderThumb(18, kWhite)},
        {"icon_love_video_normal@2x.png", heart("♡", kGrey)},
        {"icon_love_video_selected@2x.png", heart("♥", kAccent)},
        {"swim@2x.png", goodsTab()},
        {"contant@2x.png", serviceMark()},
        {"icon_number@2x.png", dot(20, kAccent)},
        {"icon_comment_normal@2x.png", commentMark()},
    };
}

// User centre -------------------------------------------------------------------------------------

// The user centre's header: the accent colour darkening downwards, with two faint rings.
std::shared_ptr<kit::View> userHeaderBackground() {
    constexpr double kWidth = 375, kHeight = 200, kBands = 50;
    auto root = canvas(kWidth, kHeight);
    root->setMasksToBounds(true);
    for (int band = 0; band < kBands; ++band) {
        double t = band / (kBands - 1);
        kit::Color colour = kit::Color::fromRGB(239 - 60 * t, 72 - 30 * t, 36 + 20 * t);
        root->addSubview(block({0, band * kHeight / kBands, kWidth, kHeight / kBands + 1}, colour));
    }
    root->addSubview(outline({-60, -90, 220, 220}, kit::Color(1, 1, 1, 0.12), 18, 110));
    root->addSubview(outline({260, 60, 180, 180}, kit::Color(1, 1, 1, 0.1), 14, 90));
    return root;
}

std::vector<Picture> userCentrePictures() {
    return {
        {"avatar_normal@2x.png", avatar(60)},
        {"bg_myHeader@2x.png", userHeaderBackground(), true},
        {"login_qq@2x.png", platformIcon(kit::Color::fromHex(0x12B7F5), "QQ")},
    };
}

bool writePicture(const Picture& picture) {
    kit::Renderer renderer(2);
    renderer.setDrawsStatusBar(false);
    if (!picture.opaque) renderer.setBackdrop(kit::Color::clearColor());
    std::string path = "resources/images/" + picture.file, error;
    if (renderer.writePng(*picture.view, path, &error)) return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
}

// Guide video --------------------------------------------------------------------------------------

// One guide-video frame: the start screen with a bar that grows over the loop.
kit::Bytes videoFrame(int index, int count) {
    auto root = startScreen(320, 568);
    root->addSubview(block({40, 400, 240.0 * (index + 1) / count, 4}, kWhite));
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
    return kit::Image::fromRgba(std::move(rgba), canvas.pixelWidth(), canvas.pixelHeight()).jpegData(0.7);
}

// ISO base media boxes, big-endian.
class Box {
public:
    explicit Box(const char* type) { _bytes.insert(_bytes.end(), type, type + 4); }
    Box& u8(std::uint8_t v) { _bytes.push_back(v); return *this; }
    Box& u16(std::uint16_t v) { return u8(v >> 8).u8(v & 0xFF); }
    Box& u24(std::uint32_t v) { return u8((v >> 16) & 0xFF).u16(v & 0xFFFF); }
    Box& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Box& text(const std::string& s) { _bytes.insert(_bytes.end(), s.begin(), s.end()); return *this; }
    Box& zeros(int n) { _bytes.insert(_bytes.end(), n, 0); return *this; }
    Box& raw(const std::vector<std::uint8_t>& b) { _bytes.insert(_bytes.end(), b.begin(), b.end()); return *this; }
    Box& full(std::uint8_t version, std::uint32_t flags) { return u8(version).u24(flags); }
    Box& child(const Box& box) { return raw(box.bytes()); }
    Box& matrix() { return u32(0x10000).zeros(12).u32(0x10000).zeros(12).u32(0x40000000); }
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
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
    mp4v.u8(static_cast<std::uint8_t>(name.size())).text(name).zeros(31 - static_cast<int>(name.size()));
    mp4v.u16(0x18).u16(0xFFFF).child(esds);
    Box stsd("stsd");
    stsd.full(0, 0).u32(1).child(mp4v);
    return stsd;
}

Box track(const std::vector<std::uint32_t>& sizes, std::uint32_t dataOffset, int width, int height,
          std::uint32_t durationMs, std::uint32_t frameMs) {
    Box stts("stts"), stsc("stsc"), stsz("stsz"), stco("stco");
    stts.full(0, 0).u32(1).u32(static_cast<std::uint32_t>(sizes.size())).u32(frameMs);
    stsc.full(0, 0).u32(1).u32(1).u32(static_cast<std::uint32_t>(sizes.size())).u32(1);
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
    tkhd.full(0, 3).u32(0).u32(0).u32(1).u32(0).u32(durationMs).zeros(8).u16(0).u16(0).u16(0).u16(0);
    tkhd.matrix().u32(static_cast<std::uint32_t>(width) << 16).u32(static_cast<std::uint32_t>(height) << 16);
    Box trak("trak");
    trak.child(tkhd).child(mdia);
    return trak;
}

bool writeGuideVideo(const std::string& path) {
    constexpr int kFrames = 12;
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
    std::uint32_t dataOffset = static_cast<std::uint32_t>(ftypBytes.size() + 8);
    std::uint32_t durationMs = kFrameMs * kFrames;
    Box mvhd("mvhd");
    mvhd.full(0, 0).u32(0).u32(0).u32(1000).u32(durationMs).u32(0x10000).u16(0x100).zeros(10);
    mvhd.matrix().zeros(24).u32(2);
    Box moov("moov");
    moov.child(mvhd).child(track(sizes, dataOffset, 160, 284, durationMs, kFrameMs));
    std::ofstream out(path, std::ios::binary);
    for (const Box* box : {&ftyp, &mdat, &moov}) {
        auto bytes = box->bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (out) return true;
    std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    return false;
}

}  // namespace

int main() {
    bool ok = true;
    for (const auto& group : {startPictures(), sharePictures(), homePictures(), goodsHeaderPictures(),
                              controlPictures(), cataloguePictures(), orderPictures(), addressAndCouponPictures(),
                              mediaPictures(), userCentrePictures()})
        for (const Picture& picture : group) ok = writePicture(picture) && ok;
    ok = writeGuideVideo("resources/kelvora.mp4") && ok;
    return ok ? 0 : 1;
}
