#pragma once

// The field lists of the telemetry model. Each X(type, name, default) entry declares one field;
// the same lists build the structs, the resets, the JSON dump and the defaults test, so a field
// is named in exactly one place. Types: int for whole numbers and codes, double for reals (times
// in seconds, metres, kPa, percent), bool, std::string for texts, std::optional for absent-able fields.

// Top-level fields that initTelemetry sets to their default every time.
#define VELKOR_TELEMETRY_RESET_FIELDS(X)                                                                               \
    /* Session and states */                                                                                           \
    X(bool, sessionRunning, false)                                                                                     \
    X(bool, sessionEnded, false)                                                                                       \
    X(int, gameState, GAME_FRONT_END)                                                                                  \
    X(int, sessionState, SESSION_PRACTICE)                                                                             \
    X(int, raceState, RACESTATE_INVALID)                                                                               \
    X(int, flag, FLAG_COLOUR_NONE)                                                                                     \
    X(int, flagReason, 0)                                                                                              \
    X(bool, isSpectating, false)                                                                                       \
    X(bool, playerCarUpdated, false)                                                                                   \
    /* Event */                                                                                                        \
    X(std::string, trackName, "")                                                                                      \
    X(std::string, trackVar, "")                                                                                       \
    X(double, trackLen, 0)                                                                                             \
    X(::velkor::TrackId, trackID, ::velkor::TrackId{0})                                                                \
    X(int, trackVarID, 0)                                                                                              \
    X(std::string, carName, "")                                                                                        \
    X(std::string, carClass, "")                                                                                       \
    X(int, carID, 1)                                                                                                   \
    /* Companion games: the game's own index of the player's car (slot 1 stays the player's) */                        \
    X(int, gameCarIndex, -1)                                                                                           \
    /* RaceRoom: the car id of the init message, whose names were last resolved */                                     \
    X(int, carModelID, -1)                                                                                             \
    X(std::string, playerName, "")                                                                                     \
    X(int, numPlayers, 0)                                                                                              \
    X(int, timingCount, 0)                                                                                             \
    X(int, numLaps, 0)                                                                                                 \
    X(int, numLapsTimedRace, 0)                                                                                        \
    X(double, timeLeft, -1)                                                                                            \
    X(double, elapsedTime, -1)                                                                                         \
    X(int, eventDuration, 0)                                                                                           \
    /* The player's lap, timing and bests */                                                                           \
    X(int, lap, 0)                                                                                                     \
    X(int, sector, 0)                                                                                                  \
    X(int, pos, 1)                                                                                                     \
    X(double, curTime, 0)                                                                                              \
    X(double, curS1, 0)                                                                                                \
    X(double, curS2, 0)                                                                                                \
    X(double, curS3, 0)                                                                                                \
    X(double, curSplit, 0)                                                                                             \
    X(double, lastLap, 0)                                                                                              \
    X(bool, invalid, false)                                                                                            \
    X(double, lapDist, 0)                                                                                              \
    X(double, lapProgress, -1)                                                                                         \
    X(std::optional<double>, lapDelta, std::nullopt)                                                                   \
    X(double, deltaAhead, 0)                                                                                           \
    X(double, deltaBehind, 0)                                                                                          \
    X(double, sbLapTime, 0)                                                                                            \
    X(double, sbS1Time, 0)                                                                                             \
    X(double, sbS2Time, 0)                                                                                             \
    X(double, sbS3Time, 0)                                                                                             \
    X(double, pbLapTime, 0)                                                                                            \
    X(double, pbS1Time, 0)                                                                                             \
    X(double, pbS2Time, 0)                                                                                             \
    X(double, pbS3Time, 0)                                                                                             \
    X(double, worldLapTime, 0)                                                                                         \
    X(double, worldS1Time, 0)                                                                                          \
    X(double, worldS2Time, 0)                                                                                          \
    X(double, worldS3Time, 0)                                                                                          \
    /* Engine and drivetrain */                                                                                        \
    X(int, gear, 0)                                                                                                    \
    X(int, numGears, 6)                                                                                                \
    X(double, rpm, 2000)                                                                                               \
    X(double, maxRPM, 8000)                                                                                            \
    X(int, speed, 0)                                                                                                   \
    X(double, shiftIndicator, -1)                                                                                      \
    X(double, hp, 0)                                                                                                   \
    X(double, torque, 0)                                                                                               \
    X(double, odometerKM, 0)                                                                                           \
    X(double, oilTemp, 0)                                                                                              \
    X(double, waterTemp, 0)                                                                                            \
    X(double, oilKPA, 0)                                                                                               \
    X(double, waterKPA, 0)                                                                                             \
    X(bool, engineRunning, false)                                                                                      \
    X(bool, engineWarning, false)                                                                                      \
    /* Fuel */                                                                                                         \
    X(double, fuelCap, 60)                                                                                             \
    X(double, fuelLevel, 0)                                                                                            \
    X(double, fuelKPA, 0)                                                                                              \
    X(int, fuelMix, -1)                                                                                                \
    X(double, fuelPerLap, 0)                                                                                           \
    X(double, fuelPerMin, 0)                                                                                           \
    /* Driver inputs */                                                                                                \
    X(double, throttle, 0)                                                                                             \
    X(double, brake, 0)                                                                                                \
    X(double, clutch, 0)                                                                                               \
    X(double, steering, 0)                                                                                             \
    X(double, brakeBias, -1)                                                                                           \
    /* Aids and car systems */                                                                                         \
    X(int, abs, 0)                                                                                                     \
    X(bool, tractionControl, false)                                                                                    \
    X(bool, stabilityControl, false)                                                                                   \
    X(bool, handbrake, false)                                                                                          \
    X(bool, headlights, false)                                                                                         \
    X(bool, pitLimiter, false)                                                                                         \
    X(int, pitMode, 0)                                                                                                 \
    X(double, pitStatus, -1)                                                                                           \
    X(double, pitOpens, -1)                                                                                            \
    X(double, pitCloses, -1)                                                                                           \
    X(bool, drsEquipped, false)                                                                                        \
    X(bool, drsAllowed, false)                                                                                         \
    X(bool, drsEngaged, false)                                                                                         \
    X(int, drsUsesLeft, -1)                                                                                            \
    X(bool, boostEquipped, false)                                                                                      \
    X(bool, boostActive, false)                                                                                        \
    X(double, boostAmount, 0)                                                                                          \
    X(double, boostWaitTime, 0)                                                                                        \
    /* Per corner: tyres */                                                                                            \
    X(double, flTemp, 0)                                                                                               \
    X(double, frTemp, 0)                                                                                               \
    X(double, rlTemp, 0)                                                                                               \
    X(double, rrTemp, 0)                                                                                               \
    X(double, flTempInner, 0)                                                                                          \
    X(double, frTempInner, 0)                                                                                          \
    X(double, rlTempInner, 0)                                                                                          \
    X(double, rrTempInner, 0)                                                                                          \
    X(double, flTempOuter, 0)                                                                                          \
    X(double, frTempOuter, 0)                                                                                          \
    X(double, rlTempOuter, 0)                                                                                          \
    X(double, rrTempOuter, 0)                                                                                          \
    X(double, flBrakeTemp, 0)                                                                                          \
    X(double, frBrakeTemp, 0)                                                                                          \
    X(double, rlBrakeTemp, 0)                                                                                          \
    X(double, rrBrakeTemp, 0)                                                                                          \
    X(double, flWear, 0)                                                                                               \
    X(double, frWear, 0)                                                                                               \
    X(double, rlWear, 0)                                                                                               \
    X(double, rrWear, 0)                                                                                               \
    X(double, flKPA, 0)                                                                                                \
    X(double, frKPA, 0)                                                                                                \
    X(double, rlKPA, 0)                                                                                                \
    X(double, rrKPA, 0)                                                                                                \
    X(double, flSlip, 0)                                                                                               \
    X(double, frSlip, 0)                                                                                               \
    X(double, rlSlip, 0)                                                                                               \
    X(double, rrSlip, 0)                                                                                               \
    X(int, FLLock, 0)                                                                                                  \
    X(int, FRLock, 0)                                                                                                  \
    X(int, RLLock, 0)                                                                                                  \
    X(int, RRLock, 0)                                                                                                  \
    X(double, flGrip, 0)                                                                                               \
    X(double, frGrip, 0)                                                                                               \
    X(double, rlGrip, 0)                                                                                               \
    X(double, rrGrip, 0)                                                                                               \
    X(double, flRideHeight, 0)                                                                                         \
    X(double, frRideHeight, 0)                                                                                         \
    X(double, rlRideHeight, 0)                                                                                         \
    X(double, rrRideHeight, 0)                                                                                         \
    /* Damage and wings */                                                                                             \
    X(double, dmgBrakeFL, 0)                                                                                           \
    X(double, dmgBrakeFR, 0)                                                                                           \
    X(double, dmgBrakeRL, 0)                                                                                           \
    X(double, dmgBrakeRR, 0)                                                                                           \
    X(double, dmgSuspensionFL, 0)                                                                                      \
    X(double, dmgSuspensionFR, 0)                                                                                      \
    X(double, dmgSuspensionRL, 0)                                                                                      \
    X(double, dmgSuspensionRR, 0)                                                                                      \
    X(double, dmgAero, 0)                                                                                              \
    X(double, dmgEngine, 0)                                                                                            \
    X(double, dmgTransmission, 0)                                                                                      \
    X(int, fWing, 0)                                                                                                   \
    X(int, rWing, 0)                                                                                                   \
    /* Motion and environment */                                                                                       \
    X(double, gForceLat, 0)                                                                                            \
    X(double, gForceLong, 0)                                                                                           \
    X(double, orientation, 0)                                                                                          \
    X(double, tempAmb, 24)                                                                                             \
    X(double, tempTrk, 24)                                                                                             \
    /* Controller button words: one bit per button, set while pressed */                                               \
    X(std::uint32_t, JoyPad, 0)                                                                                        \
    X(std::uint32_t, DPad, 0)                                                                                          \
    X(std::uint32_t, JoyPad2, 0)                                                                                       \
    /* Fixed-unit copies (km/h, degrees C) and the lap chart change flag */                                            \
    X(int, vlSpeedKPH, 0)                                                                                              \
    X(double, vlOilTempC, 0)                                                                                           \
    X(double, vlWaterTempC, 0)                                                                                         \
    X(double, vlFLTempC, 0)                                                                                            \
    X(double, vlFRTempC, 0)                                                                                            \
    X(double, vlRLTempC, 0)                                                                                            \
    X(double, vlRRTempC, 0)                                                                                            \
    X(double, vlFLBrakeTempC, 0)                                                                                       \
    X(double, vlFRBrakeTempC, 0)                                                                                       \
    X(double, vlRLBrakeTempC, 0)                                                                                       \
    X(double, vlRRBrakeTempC, 0)                                                                                       \
    X(double, vlTempAmbC, 0)                                                                                           \
    X(double, vlTempTrkC, 0)                                                                                           \
    X(bool, vlUpdateLapChart, false)                                                                                   \
    /* The player's tyre compound name */                                                                              \
    X(std::string, tyreName, "")

// Top-level fields that initTelemetry leaves alone: the session counter is set once when the
// model is made; the other two start absent and keep what a decoder last wrote.
#define VELKOR_TELEMETRY_KEPT_FIELDS(X)                                                                                \
    X(int, sessionID, 0)                                                                                               \
    X(std::optional<int>, carClassID, std::nullopt)                                                                    \
    X(std::optional<int>, pitSchedule, std::nullopt)

// Scalar fields of a car record, with the values of a fresh record.
#define VELKOR_PLAYER_FIELDS(X)                                                                                        \
    X(int, playerID, 0)                                                                                                \
    X(bool, isPlayer, false)                                                                                           \
    X(std::string, name, "")                                                                                           \
    X(std::string, carName, "")                                                                                        \
    X(std::string, carClass, "")                                                                                       \
    X(double, x, 0)                                                                                                    \
    X(double, y, 0)                                                                                                    \
    X(double, z, 0)                                                                                                    \
    X(double, lapDist, 0)                                                                                              \
    X(int, rp, 0)                                                                                                      \
    X(int, penaltySeconds, 0)                                                                                          \
    X(int, startingPos, 0)                                                                                             \
    X(int, midSessionPos, 0)                                                                                           \
    X(int, lap, 0)                                                                                                     \
    X(int, sector, 0)                                                                                                  \
    X(int, maxLap, 0)                                                                                                  \
    X(bool, inPits, false)                                                                                             \
    X(bool, sameClass, true)                                                                                           \
    X(std::string, tyreName, "")                                                                                       \
    X(std::string, tyreSymbol, "")                                                                                     \
    X(double, tyreSymbolR, 0)                                                                                          \
    X(double, tyreSymbolG, 0)                                                                                          \
    X(double, tyreSymbolB, 0)                                                                                          \
    X(double, lastLapTime, 0)                                                                                          \
    X(int, bestLap, 0)                                                                                                 \
    X(double, bestLapTime, 0)                                                                                          \
    X(double, bestLapS1Time, 0)                                                                                        \
    X(double, bestLapS2Time, 0)                                                                                        \
    X(double, bestLapS3Time, 0)                                                                                        \
    X(double, bestS1Time, 0)                                                                                           \
    X(double, bestS2Time, 0)                                                                                           \
    X(double, bestS3Time, 0)                                                                                           \
    X(double, raceTime, 0)                                                                                             \
    X(bool, bUpdateGapToLeader, false)                                                                                 \
    X(double, deltaRaceTime, 0)                                                                                        \
    X(double, deltaLeader, 0)                                                                                          \
    X(double, deltaRaceTimeAhead, 0)                                                                                   \
    X(double, deltaAhead, 0)                                                                                           \
    X(bool, finished, false)                                                                                           \
    X(int, finishOnLap, 0)                                                                                             \
    X(double, finishOnLastLapDist, -1)                                                                                 \
    X(bool, vlRaceResultStored, false)                                                                                 \
    X(int, lastSplitIndex, 0)                                                                                          \
    X(double, lastSplitUpdate, 0)                                                                                      \
    X(int, lastSplitRacePos, 0)                                                                                        \
    X(std::string, status, "")                                                                                         \
    X(int, recentSamples, 0)                                                                                           \
    X(int, recentPointer, 0)                                                                                           \
    X(double, recentSumX, 0)                                                                                           \
    X(double, recentSumZ, 0)

// Fields of a lap timing record; a new record has every one of them zero or false.
#define VELKOR_LAP_TIMING_FIELDS(X)                                                                                    \
    X(double, curLapTime, 0)                                                                                           \
    X(double, curS1, 0)                                                                                                \
    X(double, curS2, 0)                                                                                                \
    X(double, curS3, 0)                                                                                                \
    X(double, curGapLeader, 0)                                                                                         \
    X(int, rp, 0)                                                                                                      \
    X(bool, invalid, false)
