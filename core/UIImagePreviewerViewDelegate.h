#pragma once
// What the image previewer tells its owner in edit mode: the objects still in the list, after the
// back button or after the last picture was deleted. The previewer never closes itself then; the
// delegate calls remove().

#include <vector>

namespace kelvora {

class UIImagePreviewerView;
struct PreviewerObj;

class UIImagePreviewerViewDelegate {
public:
    virtual ~UIImagePreviewerViewDelegate() = default;
    virtual void didEndDisplayingObjArray(UIImagePreviewerView& previewer,
                                          const std::vector<PreviewerObj>& objArray) = 0;
};

}  // namespace kelvora
