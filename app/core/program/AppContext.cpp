/*
 * Defines the one shared context, whose manager pointers start out null.
 */
#include "program/AppContext.h"

AppContext appContext;
