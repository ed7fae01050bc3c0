// Film strip and sequence state read across the subsystems.
#pragma once

#include <cstdint>

// Frame counters. totalFrames is the length of the sequence and of the film strip; the others are
// 1-based, except that currentFrame is the 0-based frame being generated while a sequence runs.
extern int32_t totalFrames;
extern int32_t beginFrame;
extern int32_t finishFrame;
extern int32_t currentFrame;

extern int32_t maxOpsPerFrame;       // operation slots with source, area and settings file lists, >= 1
extern int16_t saveResult;           // a sequence run saves every frame it makes
extern int16_t sequenceOutputType;   // output file type 0..17 of those frames

// The film strip.
extern int32_t filmFrameWidth;    // every frame is this size
extern int32_t filmFrameHeight;
extern int32_t filmCurrentFrame;  // 0-based frame the film window centres and marks
extern int16_t filmSpeed;         // animation speed 0..100
extern int16_t filmPong;          // the animation runs back and forth
extern int16_t filmReverse;       // the animation runs backwards (when not back and forth)
extern int32_t animMillis;        // milliseconds per frame of the time display and of animation files

void film_state_reset();
