#pragma once

// What a request asks of a gauge. Each model gives every command its own
// code and lengths (ProtocolTable::commands); the states speak in commands.
enum class GaugeCommand {
    Descriptor,
    Status,
    ClockRead,
    ClockWrite,
    DataLength,
    EraseSector,
    Busy,
    MemoryRead,
    StartStop,
    CycloRead,
    CycloWrite,
    SerialWrite,
    CalibrationRead,
    CalibrationWrite,
    // A code the gauge frames and answers but the program never sends; its
    // row keeps the model's table whole.
    Unused,
};
