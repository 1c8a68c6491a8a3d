// The registration of the member money windows, called once by main.cpp.
#pragma once

namespace member_money {

void registerScreens();

} // namespace member_money
