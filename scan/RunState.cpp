/*
 * Holds the program's one set of run figures, idle and zero at start.
 */
#include "scan/RunState.h"

RunState runState;
