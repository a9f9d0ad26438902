#include "catalogue/CommentModel.h"

namespace kelvora {

namespace {
// The texts of an array; anything that is not an array holds no pictures.
std::vector<std::string> textsOf(const kit::Value& list) {
    std::vector<std::string> out;
    for (const kit::Value& item : list.items()) out.push_back(item.stringValue());
    return out;
}
}  // namespace

CommentModel::CommentModel(const kit::Value& dict)
    : _avatar(dict["avatar"].stringValue()),
      _name(dict["name"].stringValue()),
      _text(dict["geval_content"].stringValue()),
      _fromat(dict["geval_addtime"].stringValue()),
      _smallImageArr(textsOf(dict["small_image"])),
      _bigimageArr(textsOf(dict["geval_image"])) {
    std::string reply = dict["geval_explain"].stringValue();
    if (!reply.empty()) _explain = "[客服回复]：" + reply;
}

}  // namespace kelvora
