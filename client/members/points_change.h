// Opening the points increase or decrease dialog for the current row of a member or customer list:
// the dialog is filled from the row, saves through the server itself, and tells whether it did.
#pragma once

class ClientDataSet;
class QWidget;

namespace members {

// A member row (M_ID, M_Name, M_Consume, M_Integral): the type line shows the consumption total.
bool changeMemberPoints(QWidget *parent, ClientDataSet &member, bool lowering);
// A customer row (C_ID, C_Name, NoteName, c_jf).
bool changeCustomerPoints(QWidget *parent, ClientDataSet &customer, bool lowering);

} // namespace members
