// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "swaras/swaratablemodel.h"

namespace {

QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// A shruti as its tooltip gives it: number, place in brackets, then its ratio.
QString shrutiWords(const calc::Shruti &shruti)
{
    return QStringLiteral("%1 (%2), %3/%4")
        .arg(shruti.number)
        .arg(fromStd(std::string(shruti.place)))
        .arg(shruti.numerator)
        .arg(shruti.denominator);
}

} // namespace

SwaraTableModel::SwaraTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

// A reset, because the rows and every cell may change. m_set is always rebuilt from m_scale and
// m_tuning, so the three stay in step.
void SwaraTableModel::show(const raga::Scale &scale, const raga::Tuning &tuning)
{
    beginResetModel();
    m_scale = scale;
    m_tuning = tuning;
    m_set = raga::swaraSet(m_scale, m_tuning);
    endResetModel();
}

// Signals the Hz column over every row. With no rows it signals nothing, since index(-1, …) would
// be invalid.
void SwaraTableModel::setSa(double frequency)
{
    m_sa = frequency;
    if (rowCount() > 0)
        emit dataChanged(index(0, raga::HertzColumn), index(rowCount() - 1, raga::HertzColumn));
}

// False for the 22 shrutis' view and for any row out of range. Otherwise it is true only where
// shrutisOf gives exactly two for the swara's step.
bool SwaraTableModel::offersShrutis(int row) const
{
    return m_scale.choice.kind != raga::Choice::Kind::Shrutis && row >= 0 && row < rowCount() &&
           raga::shrutisOf(m_set.swaras.at(static_cast<std::size_t>(row)).step).size() == 2;
}

int SwaraTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_set.swaras.size());
}

int SwaraTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kPlayColumn + 1;
}

QVariant SwaraTableModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against rowCount; the column picks a cell of rowCells, with Play as the
    // last column.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const raga::TunedSwara &swara = m_set.swaras.at(static_cast<std::size_t>(index.row()));
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == kPlayColumn)
            return tr("Play");
        return fromStd(raga::rowCells(swara, m_sa).at(static_cast<std::size_t>(column)));
    case Qt::AccessibleTextRole:
        // The marks mean nothing read aloud: the swara is read by its name.
        if (column == raga::MarkedColumn)
            return fromStd(swara.name);
        if (column == kPlayColumn)
            return tr("Play %1").arg(fromStd(swara.name));
        return fromStd(raga::rowCells(swara, m_sa).at(static_cast<std::size_t>(column)));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return description(index.row(), column);
    // The delegate reads this role. It holds a list only on a Shruti cell that offers two shrutis,
    // and is empty elsewhere.
    case kShrutisRole:
        if (column == raga::ShrutiColumn && offersShrutis(index.row())) {
            QList<int> numbers;
            for (const calc::Shruti &shruti : raga::shrutisOf(swara.step))
                numbers.append(shruti.number);
            return QVariant::fromValue(numbers);
        }
        return {};
    case Qt::TextAlignmentRole:
        // The numeric columns, from Cents up to the one before Play, are right-aligned.
        if (column >= raga::CentsColumn && column < kPlayColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

// Serves as the tooltip and the accessible description. Only Play, From equal and a two-shruti
// Shruti cell have one; the rest are empty.
QString SwaraTableModel::description(int row, int column) const
{
    const raga::TunedSwara &swara = m_set.swaras.at(static_cast<std::size_t>(row));
    const QString name = fromStd(swara.name);
    if (column == kPlayColumn)
        return tr("Enter plays %1 from Sa: Sa, then %1, then both").arg(name);
    if (column == raga::FromEqualColumn)
        return tr("Cents from the equal-tempered %1").arg(name);
    if (column != raga::ShrutiColumn || !offersShrutis(row))
        return {};
    const std::vector<calc::Shruti> shrutis = raga::shrutisOf(swara.step);
    const int usual = m_scale.usual.at(static_cast<std::size_t>(swara.step));
    return tr("%1 has two shrutis, %2 and %3; %4 takes %5 as a rule. F2 offers both")
        .arg(name, shrutiWords(shrutis[0]), shrutiWords(shrutis[1]), fromStd(m_scale.name))
        .arg(usual);
}

QVariant SwaraTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (role == Qt::DisplayRole) {
        if (section == kPlayColumn)
            return tr("Play");
        // Sections are checked against kColumnHeads' range, so an unknown section has no header.
        if (section >= 0 && section < raga::ColumnCount)
            return fromStd(std::string(raga::kColumnHeads.at(static_cast<std::size_t>(section))));
    }
    if (role == Qt::ToolTipRole && section == raga::FromEqualColumn)
        return tr("Cents from the swara's equal-tempered step");
    return {};
}

// Refuses a row with one shruti, and a number that is not one of that swara's. The shruti already
// in use returns true without a signal, so nothing is saved twice.
bool SwaraTableModel::setShruti(int row, int shruti)
{
    if (!offersShrutis(row))
        return false;
    const int step = m_set.swaras.at(static_cast<std::size_t>(row)).step;
    bool own = false;
    for (const calc::Shruti &candidate : raga::shrutisOf(step))
        own = own || candidate.number == shruti;
    if (!own)
        return false;
    if (m_tuning.at(static_cast<std::size_t>(step)) == shruti)
        return true;
    m_tuning.at(static_cast<std::size_t>(step)) = shruti;
    m_set = raga::swaraSet(m_scale, m_tuning);
    // The whole row is signalled as changed, since m_set was rebuilt.
    emit dataChanged(index(row, 0), index(row, kPlayColumn));
    // Carries the step, not the row, since the settings keep shrutis by swara.
    emit shrutiChosen(step, shruti);
    return true;
}
