// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include "raga/scale.h"
#include "raga/swaratable.h"

#include <QAbstractTableModel>

// The Swaras window's table: a row per swara of the scale on show, at the
// shrutis chosen and at Sa, with the cells of raga::rowCells and a last
// column, Play. A swara with two shrutis may take the other (setShruti).
class SwaraTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kPlayColumn = raga::ColumnCount;
    // The shruti numbers a Shruti cell offers (Qt::UserRole: a QList<int>).
    static constexpr int kShrutisRole = Qt::UserRole;

    explicit SwaraTableModel(QObject *parent = nullptr);

    void show(const raga::Scale &scale, const raga::Tuning &tuning);
    void setSa(double frequency);

    const raga::Scale &scale() const { return m_scale; }
    const raga::Tuning &tuning() const { return m_tuning; }
    double sa() const { return m_sa; }
    // The set on show, at the shrutis chosen.
    const raga::SwaraSet &swaraSet() const { return m_set; }
    // Whether a row's swara has two shrutis to choose between.
    bool offersShrutis(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A row's swara at another of its shrutis (its number, 1 to 22); false,
    // and nothing changed, where it is not one of that swara's.
    bool setShruti(int row, int shruti);

signals:
    // The musician chose the other shruti of a swara.
    void shrutiChosen(int step, int shruti);

private:
    QString description(int row, int column) const;

    raga::Scale m_scale;
    raga::Tuning m_tuning{};
    raga::SwaraSet m_set;
    double m_sa = 261.63;
};
