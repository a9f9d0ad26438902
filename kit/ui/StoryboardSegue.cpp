/*
 * Shows the destination: a push goes through the source's navigation controller, and otherwise, or
 * without one, the source presents it.
 */
#include "kit/ui/StoryboardSegue.h"

#include "kit/ui/NavigationController.h"

namespace kit {

void StoryboardSegue::perform() {
    if (!_source || !_destination) return;
    if (_kind == SegueKind::Push) {
        if (auto navigation = _source->navigationController()) {
            navigation->pushViewController(_destination, true);
            return;
        }
    }
    _source->presentViewController(_destination, true);
}

}  // namespace kit
