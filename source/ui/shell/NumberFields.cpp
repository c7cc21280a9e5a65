/*
 * Remembers, per field, the number it held when last filled or accepted, so a page can tell an
 * operator's edit from a value it only displayed; filling blocks signals so it never triggers a
 * save.
 */
#include "NumberFields.h"

#include "Units.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QString>

#include <cmath>
#include <limits>

double NumberFields::ShownPerInch(int systemofunit)
{
    // Multiply an inch length by this to get the number shown.
    return systemofunit == 0 ? kMmPerInch : 1.0;
}

double NumberFields::Rounded(double value, int decimals)
{
    // Formats with fixed decimals and parses back: 3.14159 with 2 decimals gives 3.14.
    return QString::number(value, 'f', decimals).toDouble();
}

bool NumberFields::Whole(double value, double min, double max, double* whole)
{
    if (!std::isfinite(value))
        return false;
    // std::round sends halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3 before the
    // range check.
    const double rounded = std::round(value);
    if (rounded < min || rounded > max)
        return false;
    *whole = rounded;
    return true;
}

void NumberFields::Fill(QDoubleSpinBox* box, double value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
    // Accepting after setValue keeps the clamped and rounded value the box really holds, not the
    // value passed.
    Accept(box);
}

void NumberFields::Fill(QSpinBox* box, int value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
    Accept(box);
}

bool NumberFields::Changed(const QObject* field, double shown) const
{
    // A missing entry gives NaN, which is unequal to every value.
    const double filled = m_filled.value(field, std::numeric_limits<double>::quiet_NaN());
    // A field never filled counts as changed.
    return !(shown == filled);
}

bool NumberFields::Changed(const QDoubleSpinBox* box) const
{
    return Changed(box, box->value());
}

bool NumberFields::Changed(const QSpinBox* box) const
{
    return Changed(box, double(box->value()));
}

void NumberFields::Accept(const QDoubleSpinBox* box)
{
    m_filled.insert(box, box->value());
}

void NumberFields::Accept(const QSpinBox* box)
{
    m_filled.insert(box, double(box->value()));
}

void NumberFields::Refuse(QDoubleSpinBox* box) const
{
    const auto filled = m_filled.constFind(box);
    // A box never filled has nothing to restore.
    if (filled == m_filled.constEnd())
        return;
    const QSignalBlocker blocker(box);
    box->setValue(*filled);
}

void NumberFields::Fill(QLineEdit* field, const QString& text, double value, int decimals)
{
    const QSignalBlocker blocker(field);
    field->setText(text);
    Accept(field, value, decimals);
}

bool NumberFields::Changed(const QLineEdit* field, double value, int decimals) const
{
    // With 2 decimals, 1.004 rounds to 1.00 and so matches a field filled with 1.00.
    return Changed(field, Rounded(value, decimals));
}

void NumberFields::Accept(const QLineEdit* field, double value, int decimals)
{
    m_filled.insert(field, Rounded(value, decimals));
}
