#pragma once
// The layout of one comment row: avatar and name, the comment, its date, the thumbnails and the
// shop's reply, each below the last.

#include <memory>

#include "catalogue/CommentModel.h"
#include "kit/ui/Geometry.h"

namespace kelvora {

class SABaseCommentFrame {
public:
    void setStatus(std::shared_ptr<CommentModel> status);
    const std::shared_ptr<CommentModel>& status() const { return _status; }
    kit::Rect avatarRect() const { return _avatarRect; }
    kit::Rect nameRect() const { return _nameRect; }
    kit::Rect textRect() const { return _textRect; }
    kit::Rect fromatRect() const { return _fromatRect; }
    kit::Rect imageRect() const { return _imageRect; }
    kit::Rect explainRect() const { return _explainRect; }
    double cellHeight() const { return _cellHeight; }

private:
    std::shared_ptr<CommentModel> _status;
    kit::Rect _avatarRect, _nameRect, _textRect, _fromatRect, _imageRect, _explainRect;
    double _cellHeight = 0;
};

}  // namespace kelvora
