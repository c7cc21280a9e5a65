#pragma once

// Lengths are held in inches; the pages show them in mm or inch.
constexpr double kMmPerInch = 25.4;
