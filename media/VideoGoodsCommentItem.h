#pragma once
// VideoGoodsCommentItem: one comment on a goods of the video, from the comment record, with the
// layout of its row computed on the first cellHeight() and kept (the page and the all-comments
// list share the items).

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/Geometry.h"

namespace kelvora {

class VideoGoodsCommentItem {
public:
    static std::shared_ptr<VideoGoodsCommentItem> fromRecord(const kit::Value& record);

    std::string avatar;
    std::string name;
    std::string geval_content;
    std::string geval_addtime;
    kit::Value small_image;  // picture addresses; anything but an array means none

    double cellHeight();
    // The side of one comment picture; pictures stand 10 points apart, six to a line.
    static double pictureSide();

    kit::Rect iconFrame() const { return _iconFrame; }
    kit::Rect nameFrame() const { return _nameFrame; }
    kit::Rect commentFrame() const { return _commentFrame; }
    kit::Rect dateFrame() const { return _dateFrame; }
    kit::Rect pictureFrame() const { return _pictureFrame; }
    kit::Rect seeMoreFrame() const { return _seeMoreFrame; }
    int measurements() const { return _measurements; }

private:
    kit::Rect _iconFrame;
    kit::Rect _nameFrame;
    kit::Rect _commentFrame;
    kit::Rect _dateFrame;
    kit::Rect _pictureFrame;
    kit::Rect _seeMoreFrame;
    double _cellHeight = 0;
    int _measurements = 0;
};

}  // namespace kelvora
