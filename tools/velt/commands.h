// The commands. Each returns the exit status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/json_writer.h"
#include "velt/batch.h"
#include "velt/layers.h"
#include "velt/options.h"

namespace velt_tool {

using velt::inspect::JsonWriter;

int runRecord(const Options& options);
int runRecordExtensions(const Options& options);
int runInfo(const Options& options);
int runExt(const Options& options);
int runDump(const Options& options);
int runScan(const Options& options);
int runLint(const Options& options);
// Path validation and bundle ordering (not in the Windows build).
int runVerify(const Options& options);
int runChain(const Options& options);

class ScanHook;
// scan's walk with hook (nullptr: scan's own) told of each certificate.
int runScan(const Options& options, ScanHook* hook);

// The members that every JSON line about one certificate starts with.
void writeJsonOrigin(JsonWriter& json, const std::string& file, int index);

// A JSON line for a rejected certificate: origin, code, stage, meaning.
std::string jsonRejection(const std::string& file, int index, int32_t code, Stage stage);

// A JsonWriter's sink that writes each piece to standard output.
void writeOutPiece(std::string_view piece);

// The contract's object for one certificate, parsed or rejected, with its
// line break.
std::string contractJson(const std::string& file, int index, const Inspection& inspection);
// contractJson written to standard output as it is made, with its newline.
void writeContractJson(const std::string& file, int index, const Inspection& inspection);

// Prints the JSON line for an entry the files layer rejected: as
// jsonRejection, with the layer's message and reason.
void printJsonLayerRejection(const CertificateContext& context, int32_t code);

}  // namespace velt_tool
