#pragma once

// Number the program gives each loaded driver.
typedef int DriverId;
// Number of one gauge; -1 means none (a device whose port vanished).
typedef int IDeviceId;
