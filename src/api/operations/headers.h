#pragma once

#include "api/network/network_define.h"
#include "app/device_util.h"
#include "platform/net/http_message.h"

// The header tables that several operations share, each in the order in which its headers travel.
namespace quillora::api {

/// The device's identity, for the login batch.
HttpHeaders LoginHeaders();
/// The build's version, which the server may refuse with status 3.
HttpHeaders VersionHeaders();
/// An episode start also tells where the app was installed from.
HttpHeaders EpisodeStartHeaders();
/// Fail silently: no dialog, except for statuses 3 and 4.
HttpHeaders SilentHeaders();
/// Silent, and never reported: for the reports themselves.
HttpHeaders ReportHeaders();

/// Registers the catalogue's products with the store, where the shop has provided one.
void InitializePurchasing();

}  // namespace quillora::api
