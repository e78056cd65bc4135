// The planning window's lists as Qt item models over the parts of the
// planner's screen: the rows of the table, the page of saved wheels and the
// ranking of them. Each holds the screen's texts as they came and tells its
// views only what changed, so that a keystroke that leaves the rows as they
// were repaints none of them.
#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orbisk/planner_model.h"

/// The rows of the planner's table: crests, tracking diameter, work less
/// tracking, blank, the growth the row assumed, share of the pitch and
/// verdict.
class RowsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  /// False where the rows are as they were.
  bool SetRows(const std::vector<orbisk::ScreenRow>& rows);
  /// Whether `column` is empty in every row (the blank diameter and the
  /// growth without a growth, the differences and verdicts over a range):
  /// such a column is not shown.
  [[nodiscard]] bool ColumnEmpty(int column) const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<orbisk::ScreenRow> rows_;
};

/// The page of saved wheels shown: each wheel's name, its index in the
/// whole list under Qt::UserRole.
class WheelListModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  /// False where the page is as it was.
  bool SetPage(const std::vector<std::pair<std::size_t, std::string>>& page);
  /// The row of the page that shows the wheel of `index`, if any.
  [[nodiscard]] std::optional<int> RowOf(std::size_t index) const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::pair<std::size_t, std::string>> page_;
};

/// The ranking of the saved wheels on the panel's work: the wheel, and what
/// the check says of it (with the growth it was grown by), or why it is not
/// ranked.
class RankingModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  /// False where the ranking is as it was.
  bool SetRanking(const std::vector<orbisk::ScreenRankedWheel>& ranking);
  /// Whether a wheel was ranked with a growth (its column is shown).
  [[nodiscard]] bool Grown() const;
  static constexpr int kGrowthColumn = 4;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<orbisk::ScreenRankedWheel> ranking_;
};
