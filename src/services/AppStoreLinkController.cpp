/*
 * Forwards a click to StoreLink with the Android id.
 */
#include "services/AppStoreLinkController.h"

#include "pn/utils/StoreLink.h"

void AppStoreLinkController::OnClick() { PN::Utils::StoreLink::OpenAppLink(androidAppId); }
