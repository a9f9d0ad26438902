#pragma once
// kit::TableView: a vertical list of rows in sections. Only the rows on screen have cells: cells
// that scroll away go back to a queue by reuse identifier and serve the rows that come in, so a
// table of 10,000 rows keeps about one screen of cells alive. Row heights are asked once per
// reload (and kept as offsets), so scrolling costs only the rows that come into view.
//
// A reload measures the sections and rows from the top, in order, up to a budget (about 20,000
// sections and rows together); a table with more measures the rest as it is scrolled or asked
// about it, so a reply of a million rows costs one screen's worth at once, not a million calls.
// Until then the content size counts the unmeasured sections and rows at the average height of
// those measured. Measuring goes in order, so a measured row never moves.
//
// The data source and the delegate are held weakly; the delegate is also the scroll delegate.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/ui/IndexPath.h"
#include "kit/ui/IndexPathSelection.h"
#include "kit/ui/RowSwipe.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TableViewDataSource.h"
#include "kit/ui/TableViewDelegate.h"
#include "kit/ui/TableViewHeaderFooterView.h"
#include "kit/ui/VisibleCells.h"

namespace kit {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };

class TableView : public ScrollView {
public:
    static constexpr double defaultRowHeight = 44;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    void didCreate() override;
    std::string typeName() const override { return "TableView"; }

    TableViewStyle style() const { return _style; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return _tableDelegate.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    // Heights ------------------------------------------------------------------------------------
    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return _estimatedRowHeight; }
    void setEstimatedRowHeight(double height) { _estimatedRowHeight = height; }
    // Negative: automatic (a titled section gets a title's height, others none, or a small gap
    // in the grouped style).
    double sectionHeaderHeight() const { return _sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return _sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    // What the delegate's default height operations answer.
    double automaticHeaderHeight(int section);
    double automaticFooterHeight(int section);

    // Table header and footer views keep their own height and span the width.
    std::shared_ptr<View> tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const { return _tableFooterView; }
    void setTableFooterView(std::shared_ptr<View> view);
    std::shared_ptr<View> backgroundView() const { return _backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);

    // Separators ---------------------------------------------------------------------------------
    TableViewSeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);
    Color separatorColor() const { return _separatorColor; }
    void setSeparatorColor(const Color& color);
    EdgeInsets separatorInset() const { return _separatorInset; }
    void setSeparatorInset(const EdgeInsets& inset);
    EdgeInsets layoutMargins() const { return _layoutMargins; }
    void setLayoutMargins(const EdgeInsets& margins) { _layoutMargins = margins; }

    // Cells --------------------------------------------------------------------------------------
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    // T is built as make<T>(TableViewCellStyle::Default, reuseIdentifier).
    template <class T>
    void registerClass(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier, [](const std::string& identifier) {
            return std::static_pointer_cast<TableViewCell>(make<T>(TableViewCellStyle::Default, identifier));
        });
    }
    // A queued cell of the identifier, or null when none waits.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // A queued cell, else a new one of the registered class (a plain cell, logged, when none is
    // registered).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    template <class T>
    std::shared_ptr<T> dequeueReusableCellAs(const std::string& reuseIdentifier, const IndexPath& indexPath) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(reuseIdentifier, indexPath));
    }
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>(const std::string&)>;
    void registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterFactory factory);
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& reuseIdentifier);

    // Data ---------------------------------------------------------------------------------------
    void reloadData();
    void reloadSections(const std::set<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    // The data source has changed accordingly; the table reloads what it shows.
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertSections(const std::set<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteSections(const std::set<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    // Heights are asked again; the cells stay.
    void beginUpdates() {}
    void endUpdates();

    int numberOfSections();
    int numberOfRows(int section);
    Rect rectForRow(const IndexPath& indexPath);
    Rect rectForSection(int section);
    Rect rectForHeader(int section);
    Rect rectForFooter(int section);
    std::optional<IndexPath> indexPathForRow(Point point);  // content coordinates
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath);  // visible rows only
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // Whether every section and row has been measured (a long table measures as it is reached).
    bool isFullyMeasured() const { return allMeasured(); }
    std::shared_ptr<View> headerViewForSection(int section);  // visible headers only
    std::shared_ptr<View> footerViewForSection(int section);
    // Cells alive: on screen and waiting in the queues.
    std::size_t liveCellCount() const;

    void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection ----------------------------------------------------------------------------------
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { _allowsMultipleSelection = allows; }
    bool allowsSelectionDuringEditing() const { return _allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { _allowsSelectionDuringEditing = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return _selected.paths(); }
    // In code: the delegate is not told.
    void selectRow(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);
    // What a tap on a row does: highlight, will-select, deselect the previous row, select and
    // did-select, as the platform does. Returns whether a row ends up selected.
    bool selectRowAsUser(const IndexPath& indexPath);

    // Editing ------------------------------------------------------------------------------------
    bool isEditing() const { return _editing; }
    void setEditing(bool editing, bool animated = false);
    // Whether the data source lets the row be deleted by a swipe (the delegate's style is Delete).
    bool canSwipeToDelete(const IndexPath& indexPath);
    // A swipe to the left on a row (a sideways drag in the window, kit::RowSwipe): shows its
    // delete button when the row may be deleted.
    bool beginSwipeToDelete(const IndexPath& indexPath);
    void endSwipeToDelete();
    std::optional<IndexPath> swipedRow() const { return _swipedRow; }
    // The delete button's tap: the data source commits the deletion.
    void commitDelete(const IndexPath& indexPath);

    // Section index ------------------------------------------------------------------------------
    const std::vector<std::string>& sectionIndexTitles() const { return _indexTitles; }
    std::shared_ptr<View> sectionIndexView() const { return _indexView; }
    Color sectionIndexColor() const { return _indexColor; }
    void setSectionIndexColor(const Color& color) { _indexColor = color; }
    Color sectionIndexBackgroundColor() const { return _indexBackground; }
    void setSectionIndexBackgroundColor(const Color& color) { _indexBackground = color; }
    // A tap on an index title: scrolls the section it answers to the top. False when no title matches.
    bool selectSectionIndexTitle(const std::string& title);

    void layoutSubviews() override;
    void touchesBegan(const TouchPoint& touch) override;
    void touchesMoved(const TouchPoint& touch) override;
    void touchesEnded(const TouchPoint& touch) override;
    void touchesCancelled(const TouchPoint& touch) override;

protected:
    void contentOffsetDidChange() override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        int rows = 0;
        int firstRow = 0;  // index of its first row in the flat row arrays
    };
    // Worked out from the rows rather than kept: a table may have a great many sections.
    double footerTopOf(const Section& section) const;
    double bottomOf(const Section& section) const { return footerTopOf(section) + section.footerHeight; }
    // The first measured section that reaches below `y` (the measured count when none does).
    int firstSectionBelow(double y) const;

    void ensureLoaded();
    void computeGeometry();
    // Measures the next piece in order: a section's start (its rows, titles and header), one of
    // its rows, or its end (its footer). False when everything is measured (or measuring is
    // under way: a data source that asks the table while it is measured gets what is known).
    bool measureNext();
    bool measureStep();
    void measureWhile(const std::function<bool()>& unmeasured);
    void measureDownTo(double y);
    void measureIntoView(double y);
    // Through the start of the section, or its end as well.
    void measureSection(int section, bool toItsEnd);
    void measureRow(const IndexPath& indexPath);
    bool isMeasured(const IndexPath& indexPath) const;
    bool allMeasured() const { return !_lastSectionOpen && static_cast<int>(_sections.size()) >= _sectionCount; }
    // Where the sections end: measured, or estimated while some are not.
    double sectionsBottom() const;
    void updateContentSize();
    // The section's header or footer title; "" when it has none.
    const std::string& sectionTitle(int section, bool header) const;
    void tile();
    void tileRows(double top, double bottom);
    void tileSupplementary(double top, double bottom);
    void recycle(const IndexPath& indexPath);
    void recycleAll();
    void recycleSupplementary();
    void configureCell(TableViewCell& cell, const IndexPath& indexPath);
    bool isValid(const IndexPath& indexPath);  // measures through the row
    std::shared_ptr<View> makeSupplementary(int section, bool header);
    Rect stickyHeaderRect(int section, double visibleTop) const;
    void layoutSectionIndex();
    void geometryChanged();
    // Tiles first when the geometry or the data is stale, so lookups see what the screen will show.
    void tileIfStale();

    TableViewStyle _style;
    std::weak_ptr<TableViewDataSource> _dataSource;
    std::weak_ptr<TableViewDelegate> _tableDelegate;
    double _rowHeight = defaultRowHeight;
    double _estimatedRowHeight = 0;
    double _sectionHeaderHeight = -1;
    double _sectionFooterHeight = -1;
    std::shared_ptr<View> _tableHeaderView;
    std::shared_ptr<View> _tableFooterView;
    std::shared_ptr<View> _backgroundView;
    TableViewSeparatorStyle _separatorStyle = TableViewSeparatorStyle::SingleLine;
    Color _separatorColor{200.0 / 255, 199.0 / 255, 204.0 / 255, 1};
    EdgeInsets _separatorInset{0, TableViewCell::defaultMargin, 0, 0};
    EdgeInsets _layoutMargins{8, TableViewCell::defaultMargin, 8, TableViewCell::defaultMargin};

    bool _loaded = false;
    bool _tiling = false;
    int _sectionCount = 0;
    std::vector<Section> _sections;   // those measured, from the first; the last may be open
    bool _lastSectionOpen = false;    // the last measured section still lacks rows or its footer
    bool _measuring = false;
    bool _measureTurnPosted = false;  // a further turn of measuring into view is on the loop
    double _measuredBottom = 0;       // the end of what is measured
    double _measuredRowHeights = 0;   // their sum, for the estimate of the rest
    std::vector<double> _rowTops;     // flat, the measured rows of all sections
    std::vector<double> _rowHeights;  // flat, the measured rows of all sections
    // Titles of the sections that have one: a table may have a great many untitled sections.
    std::unordered_map<int, std::string> _headerTitles;
    std::unordered_map<int, std::string> _footerTitles;

    VisibleCells<TableViewCell> _visible;
    std::map<int, std::shared_ptr<View>> _headers;
    std::map<int, std::shared_ptr<View>> _footers;
    std::unordered_map<std::string, CellFactory> _cellFactories;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> _cellQueues;
    std::unordered_map<std::string, HeaderFooterFactory> _headerFooterFactories;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> _headerFooterQueues;

    bool _allowsSelection = true;
    bool _allowsMultipleSelection = false;
    bool _allowsSelectionDuringEditing = false;
    IndexPathSelection _selected;
    std::optional<IndexPath> _touchedRow;
    Point _touchStart;  // window point where the touch on _touchedRow began
    bool _touchTravelled = false;

    bool _editing = false;
    std::optional<IndexPath> _swipedRow;
    std::shared_ptr<RowSwipe> _rowSwipe;

    std::vector<std::string> _indexTitles;
    std::shared_ptr<View> _indexView;
    std::vector<std::string> _indexShown;
    double _indexShownHeight = -1;
    Color _indexColor{0, 122.0 / 255, 1, 1};
    Color _indexBackground;
};

}  // namespace kit
