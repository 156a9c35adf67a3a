/*
 * Writes one decoded general name as a single line, a prefix chosen by its kind and then the
 * value, falling back to the DER in hex for an other name or X.400 address without readable parts.
 */
#include "velt/general_name_text.h"

#include <vector>

#include "inspect/general_name_inspector.h"
#include "inspect/value_text.h"
#include "velt/text_layout.h"

namespace velt_tool {

using velt::inspect::GeneralName;

std::string generalNameText(const GeneralName& name) {
  switch (name.kind) {
    case GeneralName::Kind::kOtherName: {
      // The text counts only when otherNameText returns true; otherwise the line carries
      // name.text, "::" and the hex of the DER.
      std::string text;
      if (velt::inspect::otherNameText(name, text)) return "othername: " + shown(text);
      return "othername: " + name.text + "::" + velt::inspect::hexText(name.der());
    }
    case GeneralName::Kind::kRfc822Name: return "email:" + shown(name.text);
    case GeneralName::Kind::kDnsName: return "DNS:" + shown(name.text);
    case GeneralName::Kind::kX400Address: {
      std::string text = "X400Address:";
      const std::vector<GeneralName::Component>& components = name.x400Components();
      for (size_t i = 0; i < components.size(); ++i) {
        const GeneralName::Component& c = components[i];
        // The first component follows a space and later ones a comma: C=US and O=Org give
        // "X400Address: C=US, O=Org".
        text += (i ? ", " : " ") + shown(c.name) + "=" + shown(c.value);
      }
      if (components.empty()) text += " " + velt::inspect::hexText(name.der());
      return text;
    }
    case GeneralName::Kind::kDirectoryName: return "DirName:" + shown(name.directoryName().rfc4514);
    case GeneralName::Kind::kEdiPartyName: {
      std::string text = "EdiPartyName:";
      const GeneralName::EdiPartyName& party = name.ediPartyName();
      if (party.nameAssigner) text += " nameAssigner=" + shown(*party.nameAssigner) + ",";
      return text + " partyName=" + shown(party.partyName);
    }
    case GeneralName::Kind::kUniformResourceIdentifier: return "URI:" + shown(name.text);
    case GeneralName::Kind::kIpAddress: return "IP:" + shown(name.text);
    case GeneralName::Kind::kRegisteredId: return "RID:" + name.text;
  }
  // Reached only by a kind outside the cases above, which gets its text without a prefix.
  return shown(name.text);
}

}  // namespace velt_tool
