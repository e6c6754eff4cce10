#pragma once

namespace vantle
{

/** 0 for x <= 0, else (ln x - ln min) / (ln max - ln min); not clamped. */
float normaliseLog (float x, float min, float max);

/** Maps v in 0..1 onto min..max logarithmically, with 0.5 landing on centre. */
float denormaliseLogWithCentre (float v, float min, float max, float centre);

/** The inverse of denormaliseLogWithCentre. */
float normaliseLogWithCentre (float x, float min, float max, float centre);

} // namespace vantle
