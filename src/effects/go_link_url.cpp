/*
 * Passes the component's link to the platform shell when triggered.
 */
#include "effects/go_link_url.h"

#include "platform/engine.h"

void GoLinkURL::OnGo() { GetEngine().GetShell().OpenURL(URL); }
