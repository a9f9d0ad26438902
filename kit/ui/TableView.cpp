/*
 * A vertically scrolling table that measures its sections lazily and shows only the rows, headers
 * and footers in view. computeGeometry clears the measured state and measures a budget of pieces
 * up front. measureStep then measures one piece at a time: a section's header, each of its rows,
 * then its footer. Tops and heights go into flat per-row vectors that queries and tiling extend on
 * demand, and content size uses averages to estimate what is still unmeasured. tile places
 * recycled cells and sticky or plain headers and footers, and it also places the table header,
 * footer, background and section index. Selection, touches and swipe-to-delete go through the data
 * source and delegate, with shared_from_this keeping the table alive across callbacks.
 */
#include "kit/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Label.h"
#include "kit/ui/PanGestureRecognizer.h"

namespace kit {

namespace {
// Heights that automaticHeaderHeight and automaticFooterHeight fall back on when no explicit
// height is set. The first is for a titled section in Plain style, the second for a titled section
// in Grouped style, and the third is the gap an untitled Grouped section gets (an untitled Plain
// section gets 0).
constexpr double titledHeaderHeight = 22;
constexpr double groupedTitledHeight = 38;
constexpr double groupedGap = 18;
// Width of the section index strip at the right edge, and of each title label inside it.
constexpr double indexWidth = 15;
// Pieces (section starts, rows, section ends) a reload measures at once; the rest as they are
// needed. Ample for any list a screen shows in full (a row whose height is worked out from text
// may cost a few microseconds), short of a hostile reply's million.
constexpr int eagerMeasureSteps = 20000;
// Reuse identifier of the built-in view that shows a section's title text; didCreate registers its
// factory and makeSupplementary dequeues it.
const char* const titleViewIdentifier = "kit.TableView.title";

// Turns NaN, infinities, zero and negative heights into 0, so a bad delegate answer cannot move
// later tops upward. For example, -5 gives 0 and 12 gives 12. A row of height 0 is still measured,
// but tileRows never shows it.
double sane(double height) { return std::isfinite(height) && height > 0 ? height : 0; }
}  // namespace

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), _style(style) {}

// Registers the title view's factory, so dequeueReusableHeaderFooterView(titleViewIdentifier) can
// build a view when its queue is empty.
void TableView::didCreate() {
    ScrollView::didCreate();
    setAlwaysBounceVertical(true);
    _rowSwipe = RowSwipe::attach(*this);
    setBackgroundColor(_style == TableViewStyle::Grouped ? Color::groupTableViewBackgroundColor() : Color::whiteColor());
    registerHeaderFooter(titleViewIdentifier, [](const std::string& identifier) {
        return make<TableViewHeaderFooterView>(identifier);
    });
}

// Nothing is measured here. Clearing _loaded makes the next ensureLoaded, from tile or any query,
// recycle every view and remeasure against the new source.
void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    _dataSource = dataSource;
    _loaded = false;
    setNeedsLayout();
}

// The same object serves as table delegate and scroll delegate. Row and section heights come from
// it, so the geometry is marked stale.
void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
    _loaded = false;
    setNeedsLayout();
}

// Heights ------------------------------------------------------------------------------------

void TableView::setRowHeight(double height) {
    // Only reached when there is no delegate, and as the row estimate in sectionsBottom before any
    // row has been measured.
    _rowHeight = sane(height);
    if (_loaded) geometryChanged();
}

// Not passed through sane: a negative value (or NaN, which fails the >= 0 test) means automatic.
// For example, -1 lets automaticHeaderHeight pick 22, 38, 18 or 0 by title and style.
void TableView::setSectionHeaderHeight(double height) {
    _sectionHeaderHeight = height;
    if (_loaded) geometryChanged();
}

void TableView::setSectionFooterHeight(double height) {
    _sectionFooterHeight = height;
    if (_loaded) geometryChanged();
}

// An explicit height >= 0 wins. Otherwise the section's title decides. measureStep stores the
// titles before asking for the header height, so the section being measured already sees its own
// title.
double TableView::automaticHeaderHeight(int section) {
    if (_sectionHeaderHeight >= 0) return _sectionHeaderHeight;
    bool titled = !sectionTitle(section, true).empty();
    if (titled) return _style == TableViewStyle::Plain ? titledHeaderHeight : groupedTitledHeight;
    return _style == TableViewStyle::Plain ? 0 : groupedGap;
}

// Same rule as for headers, applied when measureStep closes a section after its last row.
double TableView::automaticFooterHeight(int section) {
    if (_sectionFooterHeight >= 0) return _sectionFooterHeight;
    bool titled = !sectionTitle(section, false).empty();
    if (titled) return _style == TableViewStyle::Plain ? titledHeaderHeight : groupedTitledHeight;
    return _style == TableViewStyle::Plain ? 0 : groupedGap;
}

// The header's height is read only in computeGeometry, as the top of section 0. A later height
// change inside the view moves nothing until geometry is recomputed.
void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (_tableHeaderView) _tableHeaderView->removeFromSuperview();
    _tableHeaderView = std::move(view);
    if (_tableHeaderView) addSubview(_tableHeaderView);
    if (_loaded) geometryChanged();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (_tableFooterView) _tableFooterView->removeFromSuperview();
    _tableFooterView = std::move(view);
    if (_tableFooterView) addSubview(_tableFooterView);
    if (_loaded) geometryChanged();
}

// Kept at subview index 0, behind everything. tileRows then inserts cells at index 1 so they stay
// above it, and tile sizes it to bounds.
void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (_backgroundView) _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    if (_backgroundView) insertSubviewAt(_backgroundView, 0);
    setNeedsLayout();
}

// Separators ---------------------------------------------------------------------------------

void TableView::setSeparatorStyle(TableViewSeparatorStyle style) {
    // Existing cells take the new style at once through configureCell; cells tiled later get it
    // there too.
    _separatorStyle = style;
    for (auto& [path, cell] : _visible) configureCell(*cell, path);
}

void TableView::setSeparatorColor(const Color& color) {
    _separatorColor = color;
    for (auto& [path, cell] : _visible) configureCell(*cell, path);
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    _separatorInset = inset;
    for (auto& [path, cell] : _visible) configureCell(*cell, path);
}

// Cells and queues ---------------------------------------------------------------------------

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    // An empty identifier or empty factory is ignored, and registering an identifier again
    // replaces its factory.
    if (reuseIdentifier.empty() || !factory) return;
    _cellFactories[reuseIdentifier] = std::move(factory);
}

// Only takes from the queue and never builds, so it returns null when nothing is queued. The most
// recently recycled cell comes back first, already through prepareForReuse.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    auto it = _cellQueues.find(reuseIdentifier);
    if (it == _cellQueues.end() || it->second.empty()) return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Tries the queue, then the registered factory, and otherwise logs and builds a plain Default
// cell. A caller therefore gets a cell even for an identifier never registered.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&) {
    if (auto cell = dequeueReusableCell(reuseIdentifier)) return cell;
    auto factory = _cellFactories.find(reuseIdentifier);
    if (factory != _cellFactories.end()) {
        if (auto cell = factory->second(reuseIdentifier)) return cell;
    }
    Log::print("TableView: no cell class registered for \"", reuseIdentifier, "\"; a plain cell stands in");
    return make<TableViewCell>(TableViewCellStyle::Default, reuseIdentifier);
}

void TableView::registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterFactory factory) {
    if (reuseIdentifier.empty() || !factory) return;
    _headerFooterFactories[reuseIdentifier] = std::move(factory);
}

// operator[] creates an empty queue on first use of an identifier. Null comes back only when
// nothing is queued and no factory is registered.
std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& reuseIdentifier) {
    auto& queue = _headerFooterQueues[reuseIdentifier];
    if (!queue.empty()) {
        auto view = std::move(queue.back());
        queue.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = _headerFooterFactories.find(reuseIdentifier);
    if (factory == _headerFooterFactories.end()) return nullptr;
    return factory->second(reuseIdentifier);
}

// Every cell the table holds: the ones on screen plus the ones waiting in reuse queues.
std::size_t TableView::liveCellCount() const {
    std::size_t count = _visible.size();
    for (auto& [identifier, queue] : _cellQueues) count += queue.size();
    return count;
}

// Geometry -----------------------------------------------------------------------------------

void TableView::ensureLoaded() {
    // Views are recycled before measuring, so no cell keeps an index path from the old data.
    if (_loaded) return;
    recycleAll();
    computeGeometry();
}

// _loaded is set first, so a query made by the data source during measurement (numberOfRows calls
// ensureLoaded) returns instead of restarting this pass. Only eagerMeasureSteps pieces are
// measured here; tiling and queries measure the rest as they need it.
void TableView::computeGeometry() {
    _loaded = true;
    auto source = dataSource();
    _sectionCount = source ? std::max(0, source->numberOfSections(*this)) : 0;
    _sections.clear();
    _lastSectionOpen = false;
    _headerTitles.clear();
    _footerTitles.clear();
    _rowTops.clear();
    _rowHeights.clear();
    // Sections start directly below the table header view.
    _measuredBottom = _tableHeaderView ? _tableHeaderView->height() : 0;
    _measuredRowHeights = 0;
    // Each measureNext call measures one piece. For example, 3 sections of 10 rows take 3 ×
    // (header + 10 rows + footer) = 36 steps, well within the budget.
    for (int step = 0; step < eagerMeasureSteps && measureNext(); ++step) {
    }
    _indexTitles = source ? source->sectionIndexTitles(*this) : std::vector<std::string>{};
    updateContentSize();
}

// Re-entrancy guard. If a data source or delegate call inside measureStep triggers another
// measurement, the nested call returns false instead of appending pieces out of order.
bool TableView::measureNext() {
    if (_measuring) return false;
    _measuring = true;
    bool measured = measureStep();
    _measuring = false;
    return measured;
}

// A two-state walk driven by _lastSectionOpen. While a section is open, each call adds its next
// row, then its footer, which closes it. While none is open, a call opens the next section and
// adds its header. A section of 2 rows takes 4 calls; false comes back once _sectionCount sections
// are closed.
bool TableView::measureStep() {
    auto watcher = delegate();
    if (_lastSectionOpen) {
        int index = static_cast<int>(_sections.size()) - 1;
        // Rows of the open section already pushed; this is also the row index of the next row to
        // measure.
        int measuredRows = static_cast<int>(_rowTops.size()) - _sections.back().firstRow;
        if (measuredRows < _sections.back().rows) {
            // The delegate's answer, or the fixed row height without a delegate.
            // _measuredRowHeights feeds the per-row average used by sectionsBottom.
            double height = sane(watcher ? watcher->heightForRow(*this, IndexPath{index, measuredRows}) : _rowHeight);
            _rowTops.push_back(_measuredBottom);
            _rowHeights.push_back(height);
            _measuredBottom += height;
            _measuredRowHeights += height;
            return true;
        }
        double footer = sane(watcher ? watcher->heightForFooter(*this, index) : automaticFooterHeight(index));
        _sections.back().footerHeight = footer;
        _measuredBottom += footer;
        _lastSectionOpen = false;
        return true;
    }
    // Every section has been opened and the last one closed: nothing is left to measure.
    if (static_cast<int>(_sections.size()) >= _sectionCount) return false;
    auto source = dataSource();
    int index = static_cast<int>(_sections.size());
    Section section;
    section.top = _measuredBottom;
    // Flat index into _rowTops and _rowHeights where this section's rows will start; an empty
    // section shares it with the next section.
    section.firstRow = static_cast<int>(_rowTops.size());
    if (source) {
        // A negative row count from the source is taken as 0.
        section.rows = std::max(0, source->numberOfRows(*this, index));
        // Only non-empty titles are stored; sectionTitle gives an empty string for the rest.
        if (std::string title = source->titleForHeader(*this, index); !title.empty()) _headerTitles[index] = std::move(title);
        if (std::string title = source->titleForFooter(*this, index); !title.empty()) _footerTitles[index] = std::move(title);
    }
    // From here the section is open, so the following calls measure its rows.
    _sections.push_back(section);
    _lastSectionOpen = true;
    double header = sane(watcher ? watcher->heightForHeader(*this, index) : automaticHeaderHeight(index));
    _sections.back().headerHeight = header;
    _measuredBottom += header;
    return true;
}

// Measures one piece at a time while the predicate still wants more and pieces remain. Content
// size is refreshed only if something was measured, since the estimates in sectionsBottom changed.
void TableView::measureWhile(const std::function<bool()>& unmeasured) {
    bool measured = false;
    while (unmeasured() && measureNext()) measured = true;
    if (measured) updateContentSize();
}

void TableView::measureDownTo(double y) {
    measureWhile([&] { return _measuredBottom <= y; });
}

// Rows without height bring the bottom no nearer: a long run of them is measured a reload's
// budget of pieces per turn of the main loop (the next turn is posted), never all in one.
void TableView::measureIntoView(double y) {
    // The counter resets whenever the bottom grows and stops the loop after eagerMeasureSteps
    // pieces in a row that added no height. If y is still not reached and pieces remain, one
    // main-loop turn is posted; _measureTurnPosted keeps it to one. That turn tiles again, which
    // measures further.
    double reached = _measuredBottom;
    int piecesWithoutHeight = -1;  // the first check comes before any piece
    measureWhile([&] {
        if (_measuredBottom > reached) {
            reached = _measuredBottom;
            piecesWithoutHeight = 0;
        } else {
            ++piecesWithoutHeight;
        }
        return _measuredBottom <= y && piecesWithoutHeight < eagerMeasureSteps;
    });
    if (_measuredBottom > y || allMeasured() || _measureTurnPosted) return;
    _measureTurnPosted = true;
    // A weak reference, so a table released before the turn runs is not kept alive and the posted
    // block does nothing.
    std::weak_ptr<View> weakTable = weak_from_this();
    RunLoop::main().post([weakTable] {
        auto table = std::static_pointer_cast<TableView>(weakTable.lock());
        if (!table) return;
        table->_measureTurnPosted = false;
        table->tile();
    });
}

// Measures until the section has been opened (header measured). With toItsEnd it also measures
// until the section is closed, after its rows and footer. For section 2, it runs while fewer than
// 3 sections exist, then, with toItsEnd, while the third is still open. A negative section stops
// at once.
void TableView::measureSection(int section, bool toItsEnd) {
    measureWhile([&] {
        int measured = static_cast<int>(_sections.size());
        return measured <= section || (toItsEnd && measured == section + 1 && _lastSectionOpen);
    });
}

void TableView::measureRow(const IndexPath& indexPath) {
    measureWhile([&] { return !isMeasured(indexPath); });
}

// Negative components count as measured, so measureRow stops at once. A row past its section's
// count counts as measured once the section is open, so an invalid path stops measurement there
// rather than running on through later sections.
bool TableView::isMeasured(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.row < 0) return true;
    if (indexPath.section >= static_cast<int>(_sections.size())) return false;
    auto& section = _sections[static_cast<std::size_t>(indexPath.section)];
    return indexPath.row >= section.rows || static_cast<std::size_t>(section.firstRow + indexPath.row) < _rowTops.size();
}

// Exact once everything is measured; otherwise measured bottom plus an estimate. Example: 100 rows
// measured at 4400 total give 44 per row. An open section with 50 rows, 20 measured, adds 30 × 44
// = 1320. With 2 closed sections spanning 0 to 3000, each of 2 unopened sections of 5 adds 1500,
// so rest = 4320.
double TableView::sectionsBottom() const {
    if (allMeasured()) return _measuredBottom;
    double rowEstimate = _rowTops.empty() ? _rowHeight : _measuredRowHeights / static_cast<double>(_rowTops.size());
    double rest = 0;
    if (_lastSectionOpen) {
        auto& open = _sections.back();
        rest += static_cast<double>(open.rows - (static_cast<int>(_rowTops.size()) - open.firstRow)) * rowEstimate;
    }
    int closed = static_cast<int>(_sections.size()) - (_lastSectionOpen ? 1 : 0);
    double closedBottom = _lastSectionOpen ? _sections.back().top : _measuredBottom;
    // With no closed section yet, an unopened section is guessed at one row's height.
    double sectionEstimate = closed > 0 ? (closedBottom - _sections.front().top) / closed : rowEstimate;
    rest += static_cast<double>(_sectionCount - static_cast<int>(_sections.size())) * sectionEstimate;
    return _measuredBottom + rest;
}

// Content width follows the view; height is the estimated sections bottom plus the table footer.
void TableView::updateContentSize() {
    setContentSize({width(), sectionsBottom() + (_tableFooterView ? _tableFooterView->height() : 0)});
}

// An open section ends, so far, at its last measured row.
double TableView::footerTopOf(const Section& section) const {
    // Example: firstRow 10, rows 5, 12 rows measured gives end 12, so the footer starts under flat
    // row 11. A section with no measured rows puts its footer right under its header.
    auto end = std::min(static_cast<std::size_t>(section.firstRow + section.rows), _rowTops.size());
    if (end <= static_cast<std::size_t>(section.firstRow)) return section.top + section.headerHeight;
    return _rowTops[end - 1] + _rowHeights[end - 1];
}

// A halving search, which needs bottomOf to rise from each measured section to the next. It
// returns the number of measured sections when none ends below y.
int TableView::firstSectionBelow(double y) const {
    auto found = std::partition_point(_sections.begin(), _sections.end(),
                                      [&](const Section& section) { return bottomOf(section) <= y; });
    return static_cast<int>(found - _sections.begin());
}

const std::string& TableView::sectionTitle(int section, bool header) const {
    // A function-local static, so a reference can be returned when a section has no title.
    static const std::string none;
    const auto& titles = header ? _headerTitles : _footerTitles;
    auto found = titles.find(section);
    return found == titles.end() ? none : found->second;
}

// Remeasures without recycling. Visible cells keep their paths and tile gives them the new frames.
void TableView::geometryChanged() {
    computeGeometry();
    tile();
}

// Measures up to the row first, so a row beyond the measured part is judged on real data. True
// only if the row exists and its top and height are recorded.
bool TableView::isValid(const IndexPath& indexPath) {
    measureRow(indexPath);
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(_sections.size()) || indexPath.row < 0) return false;
    auto& section = _sections[static_cast<std::size_t>(indexPath.section)];
    return indexPath.row < section.rows && static_cast<std::size_t>(section.firstRow + indexPath.row) < _rowTops.size();
}

int TableView::numberOfSections() {
    ensureLoaded();
    return _sectionCount;
}

// Opens the section only; its rows are not measured.
int TableView::numberOfRows(int section) {
    ensureLoaded();
    if (section < 0 || section >= _sectionCount) return 0;
    measureSection(section, false);
    if (section < static_cast<int>(_sections.size())) return _sections[static_cast<std::size_t>(section)].rows;
    auto source = dataSource();  // asked while the table measures an earlier section
    return source ? std::max(0, source->numberOfRows(*this, section)) : 0;
}

// Full-width rect from the measured top and height; an empty rect for an invalid path.
Rect TableView::rectForRow(const IndexPath& indexPath) {
    ensureLoaded();
    if (!isValid(indexPath)) return {};
    auto flat = static_cast<std::size_t>(_sections[static_cast<std::size_t>(indexPath.section)].firstRow + indexPath.row);
    return {0, _rowTops[flat], width(), _rowHeights[flat]};
}

// Measures to the section's end so the rect covers rows and footer.
Rect TableView::rectForSection(int section) {
    ensureLoaded();
    measureSection(section, true);
    if (section < 0 || section >= static_cast<int>(_sections.size())) return {};
    auto& s = _sections[static_cast<std::size_t>(section)];
    return {0, s.top, width(), bottomOf(s) - s.top};
}

// The header's unpinned position at the section top; a Plain header on screen may sit lower (see
// stickyHeaderRect).
Rect TableView::rectForHeader(int section) {
    ensureLoaded();
    measureSection(section, false);
    if (section < 0 || section >= static_cast<int>(_sections.size())) return {};
    auto& s = _sections[static_cast<std::size_t>(section)];
    return {0, s.top, width(), s.headerHeight};
}

Rect TableView::rectForFooter(int section) {
    ensureLoaded();
    measureSection(section, true);
    if (section < 0 || section >= static_cast<int>(_sections.size())) return {};
    auto& s = _sections[static_cast<std::size_t>(section)];
    return {0, footerTopOf(s), width(), s.footerHeight};
}

// upper_bound minus one gives the last row whose top is at or above point.y. A point in a gap,
// such as a header, or outside 0..width gives nullopt. The section is the last whose firstRow ≤
// flat. Example: firstRows 0, 5, 5, 9 and flat 6 give section 2, row 1, skipping the empty section
// 1.
std::optional<IndexPath> TableView::indexPathForRow(Point point) {
    ensureLoaded();
    measureDownTo(point.y);
    if (_rowTops.empty() || point.x < 0 || point.x >= width()) return std::nullopt;
    auto it = std::upper_bound(_rowTops.begin(), _rowTops.end(), point.y);
    if (it == _rowTops.begin()) return std::nullopt;
    auto flat = static_cast<std::size_t>(it - _rowTops.begin()) - 1;
    if (point.y >= _rowTops[flat] + _rowHeights[flat]) return std::nullopt;
    auto section = std::upper_bound(_sections.begin(), _sections.end(), static_cast<int>(flat),
                                    [](int row, const Section& s) { return row < s.firstRow; });
    auto index = static_cast<int>(section - _sections.begin()) - 1;
    return IndexPath{index, static_cast<int>(flat) - _sections[static_cast<std::size_t>(index)].firstRow};
}

// Only rows currently on screen are found; a recycled or queued cell gives nullopt.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    return _visible.indexPathOf(cell);
}

// Tiles before answering, so the cell queries below reflect current data and offset.
void TableView::tileIfStale() {
    if (!_loaded || needsLayout()) tile();
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& indexPath) {
    tileIfStale();
    return _visible.at(indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    tileIfStale();
    return _visible.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    tileIfStale();
    return _visible.indexPaths();
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    tileIfStale();
    auto it = _headers.find(section);
    return it == _headers.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    tileIfStale();
    auto it = _footers.find(section);
    return it == _footers.end() ? nullptr : it->second;
}

// Tiling -------------------------------------------------------------------------------------

void TableView::layoutSubviews() { tile(); }

// Every scroll re-tiles, which also measures further down as the list moves.
void TableView::contentOffsetDidChange() { tile(); }

// _tiling blocks re-entry from calls made while tiling, such as delegate callbacks. The order
// matters: load, match content width, measure into view, rows, then headers and footers over them,
// then the table views, and the index last so it sits on top.
void TableView::tile() {
    if (_tiling) return;
    _tiling = true;
    ensureLoaded();
    if (contentSize().width != width()) setContentSize({width(), contentSize().height});
    double top = contentOffset().y;
    double bottom = top + height();
    measureIntoView(bottom);
    tileRows(top, bottom);
    tileSupplementary(top, bottom);
    if (_tableHeaderView) _tableHeaderView->setFrame({0, 0, width(), _tableHeaderView->height()});
    if (_tableFooterView) {
        // Placed at the estimated sections bottom, so it moves as the estimate changes while the
        // list is measured.
        _tableFooterView->setFrame({0, sectionsBottom(), width(), _tableFooterView->height()});
    }
    if (_backgroundView) _backgroundView->setFrame(bounds());
    layoutSectionIndex();
    _tiling = false;
}

// Picks the last row whose top is at or above top, finds its section by halving, then walks
// forward while row tops are above bottom. Rows with no height, or ending at or above top, are
// skipped.
void TableView::tileRows(double top, double bottom) {
    std::vector<IndexPath> wanted;
    if (!_rowTops.empty() && bottom > top) {
        auto it = std::upper_bound(_rowTops.begin(), _rowTops.end(), top);
        std::size_t flat = it == _rowTops.begin() ? 0 : static_cast<std::size_t>(it - _rowTops.begin()) - 1;
        // The section of the first visible row, found by halving rather than walked to.
        auto first = std::partition_point(_sections.begin(), _sections.end(), [&](const Section& section) {
            return section.firstRow + section.rows <= static_cast<int>(flat);
        });
        auto s = static_cast<std::size_t>(first - _sections.begin());
        for (; flat < _rowTops.size() && _rowTops[flat] < bottom; ++flat) {
            while (static_cast<int>(flat) >= _sections[s].firstRow + _sections[s].rows) ++s;
            if (_rowHeights[flat] <= 0 || _rowTops[flat] + _rowHeights[flat] <= top) continue;
            wanted.push_back({static_cast<int>(s), static_cast<int>(flat) - _sections[s].firstRow});
        }
    }
    // Off-screen cells are recycled before new ones are asked for, so the data source can dequeue
    // them in the same pass.
    for (auto& path : _visible.indexPathsNotIn(wanted)) recycle(path);

    auto source = dataSource();
    auto watcher = delegate();
    for (auto& path : wanted) {
        // A row already on screen only gets its frame refreshed, since a remeasure may have moved
        // it.
        if (auto cell = _visible.at(path)) {
            auto flat = static_cast<std::size_t>(_sections[static_cast<std::size_t>(path.section)].firstRow + path.row);
            cell->setFrame({0, _rowTops[flat], width(), _rowHeights[flat]});
            continue;
        }
        std::shared_ptr<TableViewCell> cell = source ? source->cellForRow(*this, path) : nullptr;
        if (!cell) {
            Log::print("TableView: no cell for row ", path.description(), "; an empty cell stands in");
            cell = make<TableViewCell>();
        }
        cell->setEditing(_editing);
        configureCell(*cell, path);
        // Kept low in the subview order, above the background only, so headers and footers added
        // later with addSubview draw over cells.
        insertSubviewAt(cell, _backgroundView ? 1 : 0);
        // Registered before layout and willDisplayCell, so indexPathForCell already finds the cell
        // inside that callback.
        _visible.insert(path, cell);
        cell->layoutIfNeeded();
        if (watcher) watcher->willDisplayCell(*this, *cell, path);
    }
}

// Selection comes from _selected, which is keyed by path, so a reused cell shows its new row's
// state. The editing action looks the cell's path up when tapped, so a cell moved to another row
// acts for that row. The captures are weak and do not keep the table or cell alive.
void TableView::configureCell(TableViewCell& cell, const IndexPath& path) {
    auto flat = static_cast<std::size_t>(_sections[static_cast<std::size_t>(path.section)].firstRow + path.row);
    cell.setFrame({0, _rowTops[flat], width(), _rowHeights[flat]});
    cell.applyTableStyle(_separatorInset, _separatorColor, _separatorStyle == TableViewSeparatorStyle::SingleLine);
    bool selected = _selected.contains(path);
    if (cell.isSelected() != selected) cell.setSelected(selected);
    std::weak_ptr<View> weakTable = weak_from_this();
    std::weak_ptr<View> weakCell = cell.weak_from_this();
    cell.setEditingControlAction([weakTable, weakCell] {
        auto table = std::static_pointer_cast<TableView>(weakTable.lock());
        auto shown = std::static_pointer_cast<TableViewCell>(weakCell.lock());
        if (!table || !shown) return;
        if (auto path = table->indexPathForCell(*shown)) table->beginSwipeToDelete(*path);
    });
}

// Closes any delete confirmation on the cell and clears swipe state when the swiped row leaves. A
// cell without a reuse identifier is dropped rather than queued.
void TableView::recycle(const IndexPath& indexPath) {
    auto cell = _visible.take(indexPath);
    if (!cell) return;
    if (_swipedRow == indexPath) _swipedRow.reset();
    cell->hideDeleteConfirmation();
    cell->removeFromSuperview();
    if (auto watcher = delegate()) watcher->didEndDisplayingCell(*this, *cell, indexPath);
    if (!cell->reuseIdentifier().empty()) _cellQueues[cell->reuseIdentifier()].push_back(std::move(cell));
}

void TableView::recycleAll() {
    for (auto& path : _visible.indexPaths()) recycle(path);
    recycleSupplementary();
}

// Null map entries stand for sections that had no view. Only header/footer views with a reuse
// identifier go back to a queue; other delegate views are dropped.
void TableView::recycleSupplementary() {
    auto drop = [this](std::map<int, std::shared_ptr<View>>& views) {
        for (auto& [section, view] : views) {
            if (!view) continue;
            view->removeFromSuperview();
            if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view);
                reusable && !reusable->reuseIdentifier().empty())
                _headerFooterQueues[reusable->reuseIdentifier()].push_back(reusable);
        }
        views.clear();
    };
    drop(_headers);
    drop(_footers);
}

// The delegate's own view wins. Otherwise a queued or new title view shows the section title, and
// with no title there is no view.
std::shared_ptr<View> TableView::makeSupplementary(int section, bool header) {
    auto watcher = delegate();
    std::shared_ptr<View> view;
    if (watcher) view = header ? watcher->viewForHeader(*this, section) : watcher->viewForFooter(*this, section);
    if (view) return view;
    const std::string& title = sectionTitle(section, header);
    if (title.empty()) return nullptr;
    auto titled = dequeueReusableHeaderFooterView(titleViewIdentifier);
    titled->textLabel()->setText(title);
    return titled;
}

// A Plain header pins to the visible top but stops where it would overlap the footer. Example: top
// 100, header 22, footer top 400. visibleTop 250 gives y = 250; visibleTop 390 gives min(390, 378)
// = 378. Grouped headers stay at the section top.
Rect TableView::stickyHeaderRect(int section, double visibleTop) const {
    auto& s = _sections[static_cast<std::size_t>(section)];
    double y = s.top;
    if (_style == TableViewStyle::Plain) y = std::max(s.top, std::min(visibleTop, footerTopOf(s) - s.headerHeight));
    return {0, y, width(), s.headerHeight};
}

void TableView::tileSupplementary(double top, double bottom) {
    auto watcher = delegate();
    // Stuck headers rest below the top content inset, not under it.
    double visibleTop = top + contentInset().top;
    auto update = [&](std::map<int, std::shared_ptr<View>>& views, bool header) {
        std::set<int> wanted;
        // Only sections that reach into the visible band can show a header or footer there.
        for (int s = firstSectionBelow(top); s < static_cast<int>(_sections.size()); ++s) {
            auto& section = _sections[static_cast<std::size_t>(s)];
            if (section.top >= bottom) break;
            Rect rect = header ? stickyHeaderRect(s, visibleTop) : Rect{0, footerTopOf(section), width(), section.footerHeight};
            // A zero-height header or footer is never shown.
            if (rect.height() > 0 && rect.maxY() > top && rect.minY() < bottom) wanted.insert(s);
        }
        // Views of sections no longer wanted come off screen; reusable ones go back to their
        // queue.
        for (auto it = views.begin(); it != views.end();) {
            if (wanted.count(it->first)) { ++it; continue; }
            if (it->second) {
                it->second->removeFromSuperview();
                if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(it->second);
                    reusable && !reusable->reuseIdentifier().empty())
                    _headerFooterQueues[reusable->reuseIdentifier()].push_back(reusable);
            }
            it = views.erase(it);
        }
        for (int s : wanted) {
            auto& section = _sections[static_cast<std::size_t>(s)];
            Rect rect = header ? stickyHeaderRect(s, visibleTop) : Rect{0, footerTopOf(section), width(), section.footerHeight};
            auto found = views.find(s);
            if (found == views.end()) {
                auto view = makeSupplementary(s, header);
                // A null is stored too, so a section with no view is not asked again on every tile
                // while it stays in view.
                views[s] = view;
                if (!view) continue;
                view->setFrame(rect);
                addSubview(view);
                if (watcher) {
                    if (header) watcher->willDisplayHeaderView(*this, *view, s);
                    else watcher->willDisplayFooterView(*this, *view, s);
                }
            } else if (found->second) {
                found->second->setFrame(rect);
                // Plain headers are raised each pass so rows scrolling under a pinned header draw
                // beneath it.
                if (header && _style == TableViewStyle::Plain) bringSubviewToFront(found->second.get());
            }
        }
    };
    update(_headers, true);
    update(_footers, false);
}

// The strip follows contentOffset so it stays fixed on screen. Labels are centred with a step of
// at most 16. Example: height 600 and 10 titles give step 16 and a first y of (600 - 160) / 2 =
// 220. Height 400 and 26 titles give step ≈ 15.38 and a first y of 0.
void TableView::layoutSectionIndex() {
    if (_indexTitles.empty()) {
        if (_indexView) _indexView->removeFromSuperview();
        _indexView.reset();
        return;
    }
    if (!_indexView) _indexView = make<View>();
    _indexView->setFrame({width() - indexWidth, contentOffset().y, indexWidth, height()});
    // The titles are built again only when they (or the table's height) change, not per scroll.
    if (_indexShown != _indexTitles || _indexShownHeight != height()) {
        _indexShown = _indexTitles;
        _indexShownHeight = height();
        _indexView->removeAllSubviews();
        _indexView->setBackgroundColor(_indexBackground);
        double step = std::min(16.0, height() / static_cast<double>(_indexTitles.size()));
        double y = (height() - step * static_cast<double>(_indexTitles.size())) / 2;
        for (auto& title : _indexTitles) {
            auto label = make<Label>(Rect{0, y, indexWidth, step});
            label->setText(title);
            label->setFont(Font::boldSystemFont(11));
            label->setTextColor(_indexColor);
            label->setTextAlignment(TextAlignment::Center);
            _indexView->addSubview(label);
            y += step;
        }
    }
    // Added once, then raised on later passes so cells and headers added afterwards do not cover
    // it.
    if (_indexView->superviewPointer() != this) addSubview(_indexView);
    else bringSubviewToFront(_indexView.get());
}

// Uses the first matching title and its position; the data source maps them to a section. The
// table jumps, unanimated and clamped, to that section's top. False for an unknown title, no
// source, or a section out of range.
bool TableView::selectSectionIndexTitle(const std::string& title) {
    ensureLoaded();
    auto it = std::find(_indexTitles.begin(), _indexTitles.end(), title);
    auto source = dataSource();
    if (it == _indexTitles.end() || !source) return false;
    int section = source->sectionForSectionIndexTitle(*this, title, static_cast<int>(it - _indexTitles.begin()));
    measureSection(section, false);
    if (section < 0 || section >= static_cast<int>(_sections.size())) return false;
    setContentOffset(clampedOffset({contentOffset().x, _sections[static_cast<std::size_t>(section)].top}), false);
    return true;
}

// Reloading ----------------------------------------------------------------------------------

void TableView::reloadData() {
    recycleAll();
    _selected.clear();
    _swipedRow.reset();
    computeGeometry();
    tile();
}

// Only cells of the given sections are recycled and asked for again. Other cells keep theirs and
// get new frames, while every header and footer is rebuilt. Selection in those sections is
// dropped, and the whole geometry is remeasured.
void TableView::reloadSections(const std::set<int>& sections, TableViewRowAnimation) {
    if (!_loaded) return reloadData();
    for (auto& path : _visible.indexPathsInSections(sections)) recycle(path);
    _selected.eraseSections(sections);
    recycleSupplementary();
    computeGeometry();
    tile();
}

// Recycling the given rows makes tile ask the data source for them again; selection is kept.
void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
    if (!_loaded) return reloadData();
    for (auto& path : indexPaths) recycle(path);
    computeGeometry();
    tile();
}

// Inserts and deletes go through a full reload, so selection is cleared and no animation plays.
void TableView::insertRows(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteRows(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::insertSections(const std::set<int>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteSections(const std::set<int>&, TableViewRowAnimation) { reloadData(); }

// Remeasures and re-tiles without recycling any cell.
void TableView::endUpdates() {
    if (!_loaded) return;
    computeGeometry();
    tile();
}

// rectForRow loads and measures first. In Plain style a pinned header covers the row, so its
// height joins the top edge. None keeps a fully visible row in place, otherwise picks the nearer
// edge. Example: offset 0, height 500, header 22, row 600–644 → Bottom, y = 644 - 500 = 144.
void TableView::scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    Rect row = rectForRow(indexPath);
    if (!isValid(indexPath)) {
        Log::print("TableView: no row ", indexPath.description(), " to scroll to");
        return;
    }
    EdgeInsets inset = contentInset();
    double header = _style == TableViewStyle::Plain ? _sections[static_cast<std::size_t>(indexPath.section)].headerHeight : 0;
    double visibleTop = contentOffset().y + inset.top + header;
    double visibleBottom = contentOffset().y + height() - inset.bottom;
    if (position == TableViewScrollPosition::None) {
        if (row.minY() >= visibleTop && row.maxY() <= visibleBottom) return;
        position = row.minY() < visibleTop ? TableViewScrollPosition::Top : TableViewScrollPosition::Bottom;
    }
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top: y = row.minY() - inset.top - header; break;
    case TableViewScrollPosition::Middle: y = row.midY() - height() / 2; break;
    case TableViewScrollPosition::Bottom: y = row.maxY() - height() + inset.bottom; break;
    case TableViewScrollPosition::None: break;
    }
    setContentOffset(clampedOffset({contentOffset().x, y}), animated);
}

// Selection ----------------------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    return _selected.first();
}

// Programmatic selection sends no delegate callbacks. Without multiple selection, other rows are
// deselected first.
void TableView::selectRow(const IndexPath& indexPath, bool animated, TableViewScrollPosition position) {
    ensureLoaded();
    if (!isValid(indexPath)) return;
    if (!_allowsMultipleSelection)
        for (auto& path : _selected.othersThan(indexPath)) deselectRow(path, false);
    _selected.insert(indexPath);
    if (auto cell = _visible.at(indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRow(indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
    _selected.erase(indexPath);
    if (auto cell = _visible.at(indexPath)) cell->setSelected(false, animated);
}

// While a swipe is open, a tap only closes it. willSelectRow may redirect or cancel. With multiple
// selection, tapping a selected row turns it off. The return value says whether the target ends
// selected.
bool TableView::selectRowAsUser(const IndexPath& indexPath) {
    auto keep = shared_from_this();  // the delegate may take the table off the screen
    ensureLoaded();
    if (!isValid(indexPath) || !_allowsSelection || (_editing && !_allowsSelectionDuringEditing)) return false;
    if (_swipedRow) {
        endSwipeToDelete();
        return false;
    }
    auto watcher = delegate();
    std::optional<IndexPath> target = watcher ? watcher->willSelectRow(*this, indexPath) : indexPath;
    if (!target || !isValid(*target)) return false;
    // Read before deselectedByTap is applied, since that loop may change what _selected holds.
    bool togglesOff = _allowsMultipleSelection && _selected.contains(*target);
    for (auto& path : _selected.deselectedByTap(*target, _allowsMultipleSelection)) {
        deselectRow(path, false);
        if (watcher) watcher->didDeselectRow(*this, path);
    }
    if (togglesOff) return false;
    _selected.insert(*target);
    if (auto cell = _visible.at(*target)) cell->setSelected(true);
    if (watcher) watcher->didSelectRow(*this, *target);
    return _selected.contains(*target);
}

void TableView::touchesBegan(const TouchPoint& touch) {
    // On a moving list the touch only stops it.
    _touchedRow = isDecelerating() ? std::nullopt : indexPathForRow(touch.locationIn(this));
    if (!_touchedRow) return ScrollView::touchesBegan(touch);  // no row: the touch goes on
    _touchStart = touch.location;
    _touchTravelled = false;
    auto watcher = delegate();
    bool selectable = _allowsSelection && (!_editing || _allowsSelectionDuringEditing);
    // Highlight only when selection is allowed, no delete confirmation is open and the delegate
    // agrees.
    if (selectable && !_swipedRow && (!watcher || watcher->shouldHighlightRow(*this, *_touchedRow)))
        if (auto cell = _visible.at(*_touchedRow)) cell->setHighlighted(true);
}

// A finger that travels (sideways, where the table does not scroll) is no tap: the row lets go.
void TableView::touchesMoved(const TouchPoint& touch) {
    if (!_touchedRow) return ScrollView::touchesMoved(touch);
    // Below the pan hysteresis the touch still counts as a tap. Past it the highlight goes once,
    // and the row stays claimed, so touchesEnded neither selects nor forwards it.
    if (_touchTravelled || touch.location.distanceTo(_touchStart) < PanGestureRecognizer::Hysteresis) return;
    _touchTravelled = true;
    if (auto cell = _visible.at(*_touchedRow)) cell->setHighlighted(false);
}

void TableView::touchesEnded(const TouchPoint& touch) {
    auto keep = shared_from_this();
    // Cleared before any callback, so a new touch during selection starts from no row.
    auto row = std::exchange(_touchedRow, std::nullopt);
    if (!row) return ScrollView::touchesEnded(touch);
    if (_touchTravelled) return;
    if (auto cell = _visible.at(*row)) cell->setHighlighted(false);
    // The finger must lift over the same row it went down on.
    if (indexPathForRow(touch.locationIn(this)) != row) return;
    selectRowAsUser(*row);
}

void TableView::touchesCancelled(const TouchPoint&) {
    auto row = std::exchange(_touchedRow, std::nullopt);
    if (!row) return;
    if (auto cell = _visible.at(*row)) cell->setHighlighted(false);
}

// Editing ------------------------------------------------------------------------------------

void TableView::setEditing(bool editing, bool animated) {
    // Any open delete confirmation closes first. Visible cells switch at once; cells tiled later
    // take _editing in tileRows.
    endSwipeToDelete();
    _editing = editing;
    for (auto& [path, cell] : _visible) cell->setEditing(editing, animated);
}

bool TableView::canSwipeToDelete(const IndexPath& indexPath) {
    ensureLoaded();
    auto source = dataSource();
    auto watcher = delegate();
    // Needs a valid row, a data source that allows editing it, and, if there is a delegate, a
    // Delete editing style.
    if (!isValid(indexPath) || !source || !source->canEditRow(*this, indexPath)) return false;
    return !watcher || watcher->editingStyleForRow(*this, indexPath) == TableViewCellEditingStyle::Delete;
}

bool TableView::beginSwipeToDelete(const IndexPath& indexPath) {
    auto keep = shared_from_this();
    if (!canSwipeToDelete(indexPath)) return false;
    auto watcher = delegate();
    endSwipeToDelete();
    // A row not on screen is scrolled into view first; the cell is then looked up again because
    // scrolling tiles.
    if (!cellForRow(indexPath)) scrollToRow(indexPath, TableViewScrollPosition::None, false);
    auto cell = cellForRow(indexPath);
    if (!cell) return false;
    if (watcher) watcher->willBeginEditingRow(*this, indexPath);
    std::string title = watcher ? watcher->titleForDeleteConfirmationButton(*this, indexPath) : "Delete";
    std::weak_ptr<View> weakTable = weak_from_this();
    std::weak_ptr<View> weakCell = cell;
    cell->showDeleteConfirmation(title, [weakTable, weakCell] {
        auto table = std::static_pointer_cast<TableView>(weakTable.lock());
        auto shown = std::static_pointer_cast<TableViewCell>(weakCell.lock());
        if (!table || !shown) return;
        // The row is looked up now: the table may have reloaded since the swipe.
        if (auto path = table->indexPathForCell(*shown)) table->commitDelete(*path);
    });
    _swipedRow = indexPath;
    return true;
}

// State is cleared before the delegate is told, so a call back into the table sees no open swipe.
void TableView::endSwipeToDelete() {
    if (!_swipedRow) return;
    auto path = *_swipedRow;
    _swipedRow.reset();
    if (auto cell = _visible.at(path)) cell->hideDeleteConfirmation();
    if (auto watcher = delegate()) watcher->didEndEditingRow(*this, path);
}

// Only the data source is told to delete; the table changes no geometry here, and the row stays
// until a reload or update call.
void TableView::commitDelete(const IndexPath& indexPath) {
    auto keep = shared_from_this();
    if (!isValid(indexPath)) return;
    if (auto cell = _visible.at(indexPath)) cell->hideDeleteConfirmation();
    _swipedRow.reset();
    if (auto source = dataSource()) source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, indexPath);
    if (auto watcher = delegate()) watcher->didEndEditingRow(*this, indexPath);
}

}  // namespace kit
