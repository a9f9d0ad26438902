#pragma once
// kit::PainterRegistry: what draws each kind of view, found by the view's dynamic type. A view is
// drawn by the most recently added painter whose class it is (or derives from), so painters for
// base classes go in first and a subclass of Label is drawn as a label unless it has its own.
// Content painters draw after the background and before the subviews; overlay painters after the
// subviews (scroll indicators, a caret above a text field's content).

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "kit/render/PaintContext.h"
#include "kit/ui/View.h"

namespace kit {

class PainterRegistry {
public:
    enum class Phase { Content, Overlay };
    using Painter = std::function<void(PaintContext&, const View&)>;

    template <class T>
    void add(void (*paint)(PaintContext&, const T&), Phase phase = Phase::Content) {
        addMatching([](const View& view) { return dynamic_cast<const T*>(&view) != nullptr; },
                    [paint](PaintContext& context, const View& view) { paint(context, static_cast<const T&>(view)); },
                    phase);
    }
    void addMatching(std::function<bool(const View&)> matches, Painter painter, Phase phase = Phase::Content);

    // The painter for the view in the phase; null when there is none.
    const Painter* painterFor(const View& view, Phase phase) const;
    std::size_t count() const { return _entries.size(); }

private:
    struct Entry {
        std::function<bool(const View&)> matches;
        Painter painter;
        Phase phase;
    };
    std::vector<Entry> _entries;
    // The answer per dynamic type and phase, filled as types are met (cleared when a painter is added).
    mutable std::unordered_map<std::type_index, const Painter*> _byType[2];
};

}  // namespace kit
