// The report screens open only from the hub pages by class name; what other subsystems may call of
// them is their logic (SQL text and merge rules), which this library carries.
#pragma once

#include "reports/car_care_staff.h"
#include "reports/member_consumption.h"
#include "reports/staff_sales.h"
