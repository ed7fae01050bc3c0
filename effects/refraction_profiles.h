// The twelve profile curves of the Refraction operation, made on first need and kept until exit.
#pragma once

#include <array>
#include <cstdint>

constexpr int kRefractionCurveCount = 12;
constexpr int kProfileCurveLength = 201;

// Frees every curve that exists. Answers 0.
int16_t refraction_profiles_free();

