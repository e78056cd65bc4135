/*
 * Keeps a copy of each list the window shows and answers the views' questions from it. A setter
 * compares the new list with the kept one, stores what differs, signals it, and returns whether
 * there was a difference. The two tables share Replace for this, while the list of wheels is reset
 * whole. Verdicts and headings are worded only when a view asks for them, and each table's data()
 * and headings must agree on the order of the columns.
 */
#include "table_models.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

#include "orbisk/catalog.h"

namespace {

// The size is passed along because a string_view need not end in a null character.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Has to compare every field that RowsModel::data() reads: a change in a field missing here would
// pass for no change, and the row would be neither stored nor repainted.
bool Same(const orbisk::PlanRow& a, const orbisk::PlanRow& b) {
  return a.count == b.count && a.role == b.role && a.crests == b.crests && a.diameter == b.diameter &&
         a.difference == b.difference && a.blank == b.blank && a.growth == b.growth && a.share == b.share &&
         a.verdict == b.verdict;
}

bool Same(const orbisk::ScreenRow& a, const orbisk::ScreenRow& b) {
  return Same(a.row, b.row) && a.roleText == b.roleText;
}

// The index counts as a difference too, though no cell shows it.
bool Same(const orbisk::ScreenRankedWheel& a, const orbisk::ScreenRankedWheel& b) {
  return a.index == b.index && a.name == b.name && a.ranked.ranked == b.ranked.ranked &&
         Same(a.ranked.nearest, b.ranked.nearest) && a.ranked.share == b.ranked.share &&
         a.ranked.verdict == b.ranked.verdict && a.ranked.reason == b.ranked.reason;
}

// Tells the views what changed between the old list and the new: the rows
// that differ where the count is the same, the whole otherwise.
template <typename Row, typename Reset, typename Changed>
bool Replace(std::vector<Row>& kept, const std::vector<Row>& rows, const Reset& reset, const Changed& changed) {
  if (kept.size() != rows.size()) {
    // The assignment is handed over as a callable so that it runs between beginResetModel and
    // endResetModel, as Qt requires of a change in the number of rows.
    reset([&] { kept = rows; });
    return true;
  }
  bool any = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (Same(kept[i], rows[i])) continue;
    // Stored before the signal, since views may read the row again as soon as they hear of it.
    // With five rows of which only the third differs, changed is called once, with 2.
    kept[i] = rows[i];
    changed(static_cast<int>(i));
    any = true;
  }
  return any;
}

// The headings, in the window's language; the longer on two lines, so that
// seven columns keep the verdict whole in the window's answer column.
constexpr int kColumns = 7;

std::string RowHeading(int column) {
  switch (column) {
    case 0: return orbisk::Say("Crests");
    case 1: return orbisk::Say("Tracking\ndiameter");
    case 2: return orbisk::Say("Work −\ntracking");
    case 3: return orbisk::Say("Blank");
    case 4: return orbisk::Say("Growth");
    case 5: return orbisk::Say("% of\npitch");
    default: return orbisk::Say("Verdict");
  }
}

// The ranking's: the wheel's name first, then a row's numbers.
std::string RankingHeading(int column) {
  // The name takes the first column and the blank diameter is left out, so columns 1 to 3 use the
  // row headings 0 to 2, and from 4 (growth) on the numbers of both tables agree again.
  switch (column) {
    case 0: return orbisk::Say("Wheel");
    case 1: return RowHeading(0);
    case 2: return RowHeading(1);
    case 3: return RowHeading(2);
    default: return RowHeading(column);
  }
}

constexpr int kVerdictColumn = 6;

}  // namespace

// The signal names no roles, which means all of them, so a row's bold type and tooltip are
// refreshed along with its texts.
bool RowsModel::SetRows(const std::vector<orbisk::ScreenRow>& rows) {
  return Replace(
      rows_, rows,
      [this](const auto& change) {
        beginResetModel();
        change();
        endResetModel();
      },
      [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

// Asks data() rather than the fields, so a verdict held back for want of a share counts as empty.
// Without rows every column is empty.
bool RowsModel::ColumnEmpty(int column) const {
  for (int row = 0; row < rowCount(); ++row) {
    if (!data(index(row, column), Qt::DisplayRole).toString().isEmpty()) return false;
  }
  return true;
}

int RowsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const orbisk::ScreenRow& shown = rows_[static_cast<std::size_t>(index.row())];
  const orbisk::PlanRow& row = shown.row;
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case 0: return Text(row.crests);
        case 1: return Text(row.diameter);
        case 2: return Text(row.difference);
        case 3: return Text(row.blank);
        case 4: return Text(row.growth);
        case 5: return Text(row.share);
        // The verdict field holds some value in every row; an empty share marks the rows where it
        // is not to be shown.
        case 6: return row.share.empty() ? QString() : Text(orbisk::VerdictText(row.verdict));
        default: return {};
      }
    case Qt::ToolTipRole:
      return shown.roleText.empty() ? QVariant() : QVariant(Text(shown.roleText));
    case Qt::FontRole:
      if (row.role != orbisk::RowRole::Other) {
        QFont font;
        font.setBold(true);
        return font;
      }
      return {};
    case Qt::TextAlignmentRole:
      // Numbers stand at the right; the verdict, being words, keeps the view's own alignment.
      return index.column() == kVerdictColumn ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumns)
    return {};
  return Text(RowHeading(section));
}

bool WheelListModel::SetPage(const std::vector<std::pair<std::size_t, std::string>>& page) {
  if (page == page_) return false;
  // A reset clears the views' selection and current item, so the wheel selected has to be found
  // again with RowOf.
  beginResetModel();
  page_ = page;
  endResetModel();
  return true;
}

// On a page showing wheels 20 to 29, index 23 gives row 3 and index 5 gives nothing.
std::optional<int> WheelListModel::RowOf(std::size_t index) const {
  for (std::size_t row = 0; row < page_.size(); ++row) {
    if (page_[row].first == index) return static_cast<int>(row);
  }
  return std::nullopt;
}

int WheelListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(page_.size());
}

QVariant WheelListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& [wheel, name] = page_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) return Text(name);
  // Widened to a type QVariant knows by name, whatever std::size_t is on the platform.
  if (role == Qt::UserRole) return QVariant::fromValue(static_cast<qulonglong>(wheel));
  return {};
}

// Two wheels that swap places count as two changed rows, not as a move: a view's selection stays
// on the row, not on the wheel.
bool RankingModel::SetRanking(const std::vector<orbisk::ScreenRankedWheel>& ranking) {
  return Replace(
      ranking_, ranking,
      [this](const auto& change) {
        beginResetModel();
        change();
        endResetModel();
      },
      [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

// Wheels not ranked are passed over, since data() leaves their growth cell empty.
bool RankingModel::Grown() const {
  return std::ranges::any_of(ranking_, [](const orbisk::ScreenRankedWheel& wheel) {
    return wheel.ranked.ranked && !wheel.ranked.nearest.growth.empty();
  });
}

int RankingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ranking_.size());
}

int RankingModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant RankingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const orbisk::ScreenRankedWheel& wheel = ranking_[static_cast<std::size_t>(index.row())];
  const orbisk::RankedWheel& ranked = wheel.ranked;
  if (role == Qt::ToolTipRole && !ranked.ranked) return Text(ranked.reason);
  // Why a wheel is not ranked spans the numbers' columns: it does not widen
  // the crests' column when the columns are fitted to their texts.
  if (role == Qt::SizeHintRole && !ranked.ranked && index.column() == 1) return QSize(0, 0);
  if (role != Qt::DisplayRole) return {};
  if (index.column() == 0) return Text(wheel.name);
  // The reason stands in the first of the numbers' columns; the others stay empty.
  if (!ranked.ranked) return index.column() == 1 ? Text(ranked.reason) : QString();
  switch (index.column()) {
    case 1: return Text(ranked.nearest.crests);
    case 2: return Text(ranked.nearest.diameter);
    case 3: return Text(ranked.nearest.difference);
    // Has to stay the column that kGrowthColumn names.
    case 4: return Text(ranked.nearest.growth);
    case 5: return Text(ranked.share);
    case 6: return Text(orbisk::VerdictText(ranked.verdict));
    default: return {};
  }
}

QVariant RankingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumns)
    return {};
  return Text(RankingHeading(section));
}
