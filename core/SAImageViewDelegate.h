#pragma once
// What a thumbnail of the image grid tells its owner: it was tapped.

namespace kelvora {

class SAImageView;

class SAImageViewDelegate {
public:
    virtual ~SAImageViewDelegate() = default;
    virtual void tappedWithObjC(SAImageView& imageView) { (void)imageView; }
};

}  // namespace kelvora
