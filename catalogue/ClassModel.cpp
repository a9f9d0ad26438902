/*
 * Copies a category record's fields into a ClassModel; statusWithDictionary only wraps the
 * constructor in a shared pointer.
 */
#include "catalogue/ClassModel.h"

namespace kelvora {

std::shared_ptr<ClassModel> ClassModel::statusWithDictionary(const kit::Value& record) {
    return std::make_shared<ClassModel>(record);
}

ClassModel::ClassModel(const kit::Value& record)
    : _gc_pic(record["gc_pic"].stringValue()),
      _gc_id(record["gcid"].stringValue()),
      _gc_name(record["gc_name"].stringValue()),
      _detailcate(record["detailcate"].isArray() ? record["detailcate"].copy() : kit::Value()) {}

}  // namespace kelvora
