#pragma once
// The check marks of the size_type menu group, on the menu's four actions.
#include "playback/SizeTypeMenu.h"

#include <array>

class QAction;

namespace kinoru {

class SizeTypeActions : public SizeTypeMenu {
public:
    // index 1 to 4; the action must outlive this object's use.
    void setAction(int index, QAction* action);
    QAction* action(int index) const;
    void setChecked(int index, bool checked) override;

private:
    std::array<QAction*, 4> m_actions{};
};

} // namespace kinoru
