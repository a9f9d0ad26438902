/*
 * Reads a comment record once, in the constructor, into plain strings and two lists of picture
 * addresses. The shop's reply is kept as an optional that stays empty when the record's reply text
 * is empty. statusWithDictionary wraps construction in a shared pointer. The thumbnail list is
 * what the row shows; the large list is what a tap opens, at the tapped position.
 */
#pragma once
// One goods comment as the comments tab shows it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"

namespace kelvora {

class CommentModel {
public:
    explicit CommentModel(const kit::Value& dict);
    static std::shared_ptr<CommentModel> statusWithDictionary(const kit::Value& dict) {
        return std::make_shared<CommentModel>(dict);
    }

    const std::string& avatar() const { return _avatar; }
    const std::string& name() const { return _name; }
    const std::string& text() const { return _text; }
    const std::string& fromat() const { return _fromat; }
    const std::vector<std::string>& smallImageArr() const { return _smallImageArr; }
    const std::vector<std::string>& bigimageArr() const { return _bigimageArr; }
    // "[客服回复]：" and the reply, only when the shop replied.
    const std::optional<std::string>& explain() const { return _explain; }

private:
    std::string _avatar;
    std::string _name;
    std::string _text;
    std::string _fromat;
    std::vector<std::string> _smallImageArr;
    std::vector<std::string> _bigimageArr;
    std::optional<std::string> _explain;
};

}  // namespace kelvora
