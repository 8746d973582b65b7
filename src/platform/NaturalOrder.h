#pragma once
// The order in which file managers show names: numbers inside names compared by
// value ("2" before "10"), the rest by the user's locale. Names the locale holds
// equal keep a fixed order by their code units, so a listing never shuffles.
#include <QStringList>

namespace kinoru {

void sortNatural(QStringList& names);

} // namespace kinoru
