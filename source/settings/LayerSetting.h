#pragma once

#include <cstddef>
#include <cstdint>

// One print layer as the board takes it: 60 bytes, little-endian, copied byte for byte into the
// board's printer-mode record, so the layout below must not change.
struct _LAYER_SETTING
{
    std::uint8_t curYinterleaveNum;
    std::uint8_t YContinueHead;
    std::uint8_t curLayerType;
    std::uint8_t reserved3;
    float layerYOffset;
    std::uint16_t subLayerNum;
    std::uint8_t reserved10[2];
    std::int32_t printColor[8]; // only the first element has a key in printer.ini
    std::uint16_t nlayersource;
    std::uint8_t ndataSource[10]; // only the first element has a key in printer.ini
    std::uint8_t columnNum;
    std::uint8_t EnableColumn;
    std::int16_t nEnableLine;
};

static_assert(sizeof(_LAYER_SETTING) == 60, "layer record must be 60 bytes");
static_assert(offsetof(_LAYER_SETTING, YContinueHead) == 1, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, curLayerType) == 2, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, layerYOffset) == 4, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, subLayerNum) == 8, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, printColor) == 12, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, nlayersource) == 44, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, ndataSource) == 46, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, columnNum) == 56, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, EnableColumn) == 57, "layer record layout");
static_assert(offsetof(_LAYER_SETTING, nEnableLine) == 58, "layer record layout");
