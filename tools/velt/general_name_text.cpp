#include "velt/general_name_text.h"

#include "inspect/value_text.h"
#include "velt/text_layout.h"

namespace velt_tool {

using velt::inspect::GeneralName;

std::string generalNameText(const GeneralName& name) {
  const GeneralName::Details& details = name.details();
  switch (name.kind) {
    case GeneralName::Kind::kOtherName:
      return "othername: " + name.text + "::" + velt::inspect::hexText(details.der);
    case GeneralName::Kind::kRfc822Name: return "email:" + shown(name.text);
    case GeneralName::Kind::kDnsName: return "DNS:" + shown(name.text);
    case GeneralName::Kind::kX400Address: {
      std::string text = "X400Address:";
      for (size_t i = 0; i < details.x400Components.size(); ++i) {
        const GeneralName::Component& c = details.x400Components[i];
        text += (i ? ", " : " ") + shown(c.name) + "=" + shown(c.value);
      }
      if (details.x400Components.empty()) text += " " + velt::inspect::hexText(details.der);
      return text;
    }
    case GeneralName::Kind::kDirectoryName: return "DirName:" + shown(details.directoryName.rfc4514);
    case GeneralName::Kind::kEdiPartyName: {
      std::string text = "EdiPartyName:";
      if (details.nameAssigner) text += " nameAssigner=" + shown(*details.nameAssigner) + ",";
      return text + " partyName=" + shown(details.partyName);
    }
    case GeneralName::Kind::kUniformResourceIdentifier: return "URI:" + shown(name.text);
    case GeneralName::Kind::kIpAddress: return "IP:" + shown(name.text);
    case GeneralName::Kind::kRegisteredId: return "RID:" + name.text;
  }
  return shown(name.text);
}

}  // namespace velt_tool
