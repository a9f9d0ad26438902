#pragma once
// kit::PhotoLibrary: the phone's pictures as the image picker offers them, and the picture its
// camera sees. Tests and the runner feed it: add() puts a picture in the library, and the files
// of the folder "Pictures" in the application's home (JPEG or PNG) are in it too.

#include <vector>

#include "kit/ui/Image.h"

namespace kit {

class PhotoLibrary {
public:
    static PhotoLibrary& shared();

    void add(const Image& image);
    // The pictures added, then those of the home's "Pictures" folder in name order.
    std::vector<Image> pictures() const;

    // What the camera shows (the null image: nothing; the picker then has no picture to take).
    const Image& cameraView() const { return _cameraView; }
    void setCameraView(const Image& image) { _cameraView = image; }

    void reset();  // between tests

private:
    std::vector<Image> _added;
    Image _cameraView;
};

}  // namespace kit
