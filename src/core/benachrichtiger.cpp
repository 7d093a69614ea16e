/*
 * Builds the one shared announcer at the first call and returns that same object afterwards.
 */
#include "core/benachrichtiger.h"

TBenachrichtiger& benachrichtiger()
{
    static TBenachrichtiger b;
    return b;
}
