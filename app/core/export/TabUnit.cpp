/*
 * Answers each question about a pressure unit from one table, through row() for single units and
 * names() for the list. The table's order must be that of TabUnit::Code, since codes serve as
 * indexes in both directions.
 */
#include "export/TabUnit.h"

namespace {

struct UnitRow
{
    const char* name;
    const char* column;
    double factor;
    int decimals;
};

// The factor turns megapascals into the unit: 20 MPa times 10.0 is 200 bar, written with 4
// decimals.
constexpr UnitRow Units[] = {
    {"MPa", " (MPa)", 1.0, 8},
    {"Psi", " (Psi)", 145.037737797, 8},
    {"Bar", " (BarA)", 10.0, 4},
    {"Kg/cm2", " (Kg/cm2)", 10.19716213, 8},
};

const UnitRow& row(TabUnit::Code code)
{
    // A code outside the enum reads the MPa row instead of going past the table.
    return Units[code >= TabUnit::MPa && code <= TabUnit::KgPerCm2 ? code : TabUnit::MPa];
}

} // namespace

QStringList TabUnit::names()
{
    QStringList list;
    for (const UnitRow& unit : Units)
        list << QLatin1String(unit.name);
    return list;
}

// On false, code is left untouched, so the caller's earlier value stays.
bool TabUnit::fromName(const QString& name, Code* code)
{
    const QStringList known = names();
    for (int i = 0; i < known.size(); ++i) {
        if (known.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            *code = Code(i);
            return true;
        }
    }
    return false;
}

QByteArray TabUnit::columnText(Code code)
{
    return row(code).column;
}

double TabUnit::factor(Code code)
{
    return row(code).factor;
}

int TabUnit::decimals(Code code)
{
    return row(code).decimals;
}
