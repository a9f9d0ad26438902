#pragma once
// NewSABaseHeaderDetailFrame: the geometry of the video page's header row, computed once from its
// model: cover, title, description, play button, pictures heading, picture grid, brand heading,
// brand text, comments heading, and the row's height.

#include <memory>

#include "kit/ui/Geometry.h"
#include "media/NewHeaderDetailModel.h"

namespace kelvora {

class NewSABaseHeaderDetailFrame {
public:
    NewSABaseHeaderDetailFrame();

    void setStatus(std::shared_ptr<NewHeaderDetailModel> status);
    const std::shared_ptr<NewHeaderDetailModel>& status() const { return _status; }

    // The side of one goods picture and the gap between them.
    static double pictureSide();
    static double pictureGap();

    kit::Rect imageRect() const { return _imageRect; }
    kit::Rect titleRect() const { return _titleRect; }
    kit::Rect contentRect() const { return _contentRect; }
    kit::Rect playRect() const { return _playRect; }
    kit::Rect labelRect() const { return _labelRect; }
    kit::Rect goodsRect() const { return _goodsRect; }
    kit::Rect brandRect() const { return _brandRect; }
    kit::Rect brandContentRect() const { return _brandContentRect; }
    kit::Rect brandCommentRect() const { return _brandCommentRect; }
    double cellHeight() const { return _cellHeight; }
    long Pcount() const { return _Pcount; }
    double contentWidth() const { return _contentWidth; }

private:
    std::shared_ptr<NewHeaderDetailModel> _status;
    double _contentWidth = 0;
    kit::Rect _imageRect;
    kit::Rect _titleRect;
    kit::Rect _contentRect;
    kit::Rect _playRect;
    kit::Rect _labelRect;
    kit::Rect _goodsRect;
    kit::Rect _brandRect;
    kit::Rect _brandContentRect;
    kit::Rect _brandCommentRect;
    double _cellHeight = 0;
    long _Pcount = 0;
};

}  // namespace kelvora
