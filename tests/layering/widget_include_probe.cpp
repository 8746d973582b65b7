// Built against the core libraries only; the include below must not be found.
#include <QWidget>

int probe()
{
    return sizeof(QWidget);
}
