// A GeneralName on one line for people: DNS:example.com, IP:10.0.0.1,
// email:a@example.com, URI:http://..., DirName:CN=..., othername:
// <oid>::<hex>, X400Address:..., EdiPartyName:..., RID:<oid>.
#pragma once

#include <string>

#include "velt/inspect/model.h"

namespace velt_tool {

std::string generalNameText(const velt::inspect::GeneralName& name);

}  // namespace velt_tool
