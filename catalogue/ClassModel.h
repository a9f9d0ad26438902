#pragma once
// ClassModel: one category of goods.getGoodCate: its picture, identifier, name and sub-category
// records (kept only when the server sent an array).

#include <memory>
#include <string>

#include "kit/foundation/Value.h"

namespace kelvora {

class ClassModel {
public:
    static std::shared_ptr<ClassModel> statusWithDictionary(const kit::Value& record);
    explicit ClassModel(const kit::Value& record);

    const std::string& gc_pic() const { return _gc_pic; }
    const std::string& gc_id() const { return _gc_id; }
    const std::string& gc_name() const { return _gc_name; }
    // The sub-category records, or nil.
    const kit::Value& detailcate() const { return _detailcate; }

private:
    std::string _gc_pic;
    std::string _gc_id;
    std::string _gc_name;
    kit::Value _detailcate;
};

}  // namespace kelvora
