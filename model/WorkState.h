#pragma once

// What IDevice::workState() reports. The interface keeps its int so that
// plug-ins built against it stay compatible; these are its values.
namespace WorkState {
enum Value : int {
    Ready = 0,
    Recording = 1,
};

inline bool isRecording(int workState)
{
    return workState == Recording;
}
} // namespace WorkState
