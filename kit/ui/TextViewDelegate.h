#pragma once
// kit::TextViewDelegate: what a text view asks and tells its delegate. Every operation is
// optional; the questions default to yes.

#include <string>

#include "kit/ui/AttributedString.h"
#include "kit/ui/ScrollViewDelegate.h"

namespace kit {

class TextView;

class TextViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // The range counts UTF-16 units of the current text; the replacement is UTF-8 ("" deletes,
    // "\n" is the return key).
    virtual bool textViewShouldChangeText(TextView&, TextRange /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

}  // namespace kit
