/*
 * Formats a step for logs and failures as "line N: " followed by its source line.
 */
#include "kit/render/ScriptStep.h"

namespace kit {

std::string ScriptStep::description() const {
    return "line " + std::to_string(line) + ": " + source;
}

}  // namespace kit
