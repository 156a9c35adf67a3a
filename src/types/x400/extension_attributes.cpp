#include "types/x400/extension_attributes.h"

#include "primitives/asn1_string.h"
#include "types/x400/extension_values.h"

namespace velt {

namespace {

// Indexed by the type value; the numbering is that of the X.411
// extension-attribute type constants (common-name 1 ... terminal-type 23).
const char* const kTypeNames[kExtensionAttributeTypeNames] = {
    "0",
    "common_name",
    "teletex_common_name",
    "teletex_organization_name",
    "teletex_personal_name",
    "teletex_organizational_unit_names",
    "teletex_domain_defined_attributes",
    "pds_name",
    "physical_delivery_country_name",
    "postal_code",
    "physical_delivery_office_name",
    "physical_delivery_office_number",
    "extension_OR_address_components",
    "physical_delivery_personal_name",
    "physical_delivery_organization_name",
    "extension_physical_delivery_address_components",
    "unformatted_postal_address",
    "street_address",
    "post_office_box_address",
    "poste_restante_address",
    "unique_postal_name",
    "local_postal_attributes",
    "extended_network_address",
    "terminal_type",
};

using ValueConstructor = std::unique_ptr<Asn1Value> (*)();

template <typename T>
std::unique_ptr<Asn1Value> construct() {
  return std::make_unique<T>();
}

// Indexed by type - 1.
const ValueConstructor kValueConstructors[kExtensionAttributeValueTypes] = {
    construct<Asn1PrintableString>,             // 1 common-name
    construct<Asn1TeletexString>,               // 2 teletex-common-name
    construct<Asn1TeletexString>,               // 3 teletex-organization-name
    construct<TeletexPersonalName>,             // 4 teletex-personal-name
    construct<TeletexOrganizationalUnitNames>,  // 5 teletex-organizational-unit-names
    construct<TeletexDomainDefinedAttributes>,  // 6 teletex-domain-defined-attributes
    construct<Asn1PrintableString>,             // 7 pds-name
    construct<PhysicalDeliveryCountryName>,     // 8 physical-delivery-country-name
    construct<PostalCode>,                      // 9 postal-code
    construct<PdsParameter>,                    // 10 physical-delivery-office-name
    construct<PdsParameter>,                    // 11 physical-delivery-office-number
    construct<PdsParameter>,                    // 12 extension-OR-address-components
    construct<PdsParameter>,                    // 13 physical-delivery-personal-name
    construct<PdsParameter>,                    // 14 physical-delivery-organization-name
    construct<PdsParameter>,                    // 15 extension-physical-delivery-address-components
    construct<UnformattedPostalAddress>,        // 16 unformatted-postal-address
    construct<PdsParameter>,                    // 17 street-address
    construct<PdsParameter>,                    // 18 post-office-box-address
    construct<PdsParameter>,                    // 19 poste-restante-address
    construct<PdsParameter>,                    // 20 unique-postal-name
    construct<PdsParameter>,                    // 21 local-postal-attributes
    construct<ExtendedNetworkAddress>,          // 22 extended-network-address
    construct<TerminalType>,                    // 23 terminal-type
};

}  // namespace

const char* extensionAttributeTypeName(int32_t type) {
  if (type < 0 || type >= kExtensionAttributeTypeNames) return nullptr;
  return kTypeNames[type];
}

std::unique_ptr<Asn1Value> newExtensionAttributeValue(int32_t type) {
  // One unsigned comparison rejects 0, the negative types and those above 23.
  const uint32_t index = static_cast<uint32_t>(type) - 1u;
  if (index >= static_cast<uint32_t>(kExtensionAttributeValueTypes)) return nullptr;
  return kValueConstructors[index]();
}

std::unique_ptr<Asn1Value> ExtensionAttributeValue::newValue(Asn1Value* context) {
  // Inside an ExtensionAttribute the context is always its type; anything
  // else (a value decoded on its own) selects nothing.
  const auto* type = dynamic_cast<const Asn1Integer*>(context);
  if (!type) return nullptr;
  return newExtensionAttributeValue(type->toInt());
}

ExtensionAttribute::ExtensionAttribute() { declareTable(*this); }

}  // namespace velt
