// Settings of the maker's web portal, fixed when the program is built.
#pragma once

// The maker's e-mail address for update requests: the target of the mail
// link on the "Update" page, and named in that link's tooltip.
inline constexpr char update_mail_address[] = "update@velorin.example";
