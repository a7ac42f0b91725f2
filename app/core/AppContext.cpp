/*
 * Defines the global appContext object, which lives until the program exits.
 */
#include "AppContext.h"

AppContext appContext;
