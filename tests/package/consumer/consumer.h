// Resource identifiers of the consumer's own dialog.
#pragma once

#define IDD_CONSUMER     200
#define IDC_MARKUP       201
#define IDC_LINK         202
