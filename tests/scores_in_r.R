# Reads the scores that scores_in_r.sh wrote, in every format, and checks them
# in R: the same values and missing values (NA) in CSV, TSV, Excel and SPSS;
# the SPSS labels; the frozen Excel header; the residuals against lm() and
# MASS::rlm(); the subject sums against the story rows; PSPP's reading.
suppressPackageStartupMessages({
    library(haven)
    library(readxl)
    library(MASS)
})

args <- commandArgs(trailingOnly = TRUE)
out <- args[1]
failures <- 0
check <- function(ok, what) {
    if (!isTRUE(ok)) {
        cat("FAIL:", what, "\n")
        failures <<- failures + 1
    }
}

text_columns <- c("file", "subject", "trialcode")

read_delimited <- function(path, sep) {
    d <- read.table(path, sep = sep, header = TRUE, quote = "\"", check.names = FALSE,
                    na.strings = "", comment.char = "", encoding = "UTF-8",
                    fileEncoding = "UTF-8", colClasses = "character")
    for (name in setdiff(names(d), text_columns)) d[[name]] <- as.numeric(d[[name]])
    d
}

# A plain data frame of every format: numbers as doubles, text as character.
plain <- function(d) {
    d <- as.data.frame(d)
    for (name in names(d)) {
        attributes(d[[name]]) <- NULL
        if (name %in% text_columns) d[[name]] <- as.character(d[[name]])
    }
    d
}

same_values <- function(a, b, what) {
    check(identical(names(a), names(b)), paste(what, ": column names", paste(names(b), collapse = " ")))
    check(nrow(a) == nrow(b), paste(what, ": row count"))
    for (name in intersect(names(a), names(b))) {
        x <- a[[name]]
        y <- b[[name]]
        check(identical(is.na(x), is.na(y)), paste(what, ": missing values of", name))
        if (is.numeric(x)) {
            check(isTRUE(all.equal(x, y, tolerance = 1e-15)), paste(what, ": values of", name))
        } else {
            x[is.na(x)] <- ""
            y[is.na(y)] <- ""
            check(identical(x, y), paste(what, ": values of", name))
        }
    }
}

tables <- list()
for (level in c("story", "subject", "sentence")) {
    csv <- read_delimited(file.path(out, paste0(level, ".csv")), ",")
    tsv <- read_delimited(file.path(out, paste0(level, ".tsv")), "\t")
    xlsx <- read_excel(file.path(out, paste0(level, ".xlsx")))
    sav <- read_sav(file.path(out, paste0(level, ".sav")))
    same_values(csv, plain(tsv), paste(level, "TSV"))
    same_values(csv, plain(xlsx), paste(level, "Excel"))
    same_values(csv, plain(sav), paste(level, "SPSS"))

    # Labels say what each column holds; the codebook beside the CSV and TSV
    # files and the Excel file's About sheet say the same, column by column.
    labels <- vapply(sav, function(v) attr(v, "label"), "")
    check(all(nchar(labels) > 0), paste(level, ": SPSS labels"))
    group_columns <- grepl("^(Zugehörigkeit|Achievement_motive|Macht_Power)", names(csv))
    check(all(grepl("(Zugehörigkeit|Achievement motive|Macht/Power|_sum)", labels[group_columns])),
          paste(level, ": group names in SPSS labels"))
    check(any(grepl("Macht/Power", labels, fixed = TRUE)), paste(level, ": Macht/Power"))
    check(startsWith(attr(sav, "label"), paste("Quillmar", "")) &&
          grepl(paste("scores per", level), attr(sav, "label"), fixed = TRUE),
          paste(level, ": SPSS file label"))
    for (format in c("csv", "tsv")) {
        codebook <- readLines(file.path(out, paste0(level, ".", format, ".codebook.txt")),
                              encoding = "UTF-8", warn = FALSE)
        codebook <- sub("\r$", "", codebook)
        first <- which(codebook == "Columns") + 1
        check(identical(codebook[first:(first + length(labels) - 1)],
                        paste0(names(csv), ": ", unname(labels))),
              paste(level, format, ": codebook columns"))
        check(any(codebook == "How it was made"), paste(level, format, ": codebook provenance"))
    }
    about <- read_excel(file.path(out, paste0(level, ".xlsx")), sheet = "About",
                        col_names = c("name", "value"))
    check(all(paste(names(csv), unname(labels)) %in% paste(about$name, about$value)),
          paste(level, ": the About sheet's columns"))
    check(any(about$name == "Program" & startsWith(about$value, "Quillmar ")),
          paste(level, ": the About sheet names the program"))
    properties <- unzip(file.path(out, paste0(level, ".xlsx")), "docProps/core.xml",
                        exdir = file.path(out, level))
    core <- paste(readLines(properties, warn = FALSE, encoding = "UTF-8"), collapse = "")
    check(grepl("<dc:title>Scores written by Quillmar</dc:title>", core, fixed = TRUE),
          paste(level, ": the Excel file's properties name Quillmar"))
    custom <- unzip(file.path(out, paste0(level, ".xlsx")), "docProps/custom.xml",
                    exdir = file.path(out, level))
    custom <- paste(readLines(custom, warn = FALSE, encoding = "UTF-8"), collapse = "")
    check(grepl("name=\"Program\"><vt:lpwstr>Quillmar ", custom, fixed = TRUE),
          paste(level, ": the Excel file's custom property names Quillmar"))

    # The header row of the sheet is frozen.
    sheet <- unzip(file.path(out, paste0(level, ".xlsx")), "xl/worksheets/sheet1.xml",
                   exdir = file.path(out, level))
    xml <- paste(readLines(sheet, warn = FALSE, encoding = "UTF-8"), collapse = "")
    check(grepl("<pane ySplit=\"1\"[^>]*state=\"frozen\"", xml), paste(level, ": frozen header"))

    # PSPP opens the SPSS file and finds every row and variable.
    pspp <- read.csv(file.path(out, paste0(level, ".pspp.csv")), check.names = FALSE,
                     encoding = "UTF-8", colClasses = "character")
    check(identical(names(pspp), names(csv)), paste(level, ": PSPP's variable names"))
    check(nrow(pspp) == nrow(csv), paste(level, ": PSPP's rows"))
    tables[[level]] <- csv
}

story <- tables$story
subject <- tables$subject
sentence <- tables$sentence
groups <- c("Zugehörigkeit", "Achievement_motive", "Macht_Power")

# The fixture: shared trialcodes (every story is counted), a subject without
# stories, Unicode in file names and subject ids, a group without codes.
check(nrow(story) == 18, "story rows")
check(all(story$trialcode == "story"), "every story shares its trialcode")
check(identical(story$occurrence, rep(c(1, 2, 3), 6)), "occurrence")
check(!("Unused_sum" %in% names(story)), "a group without codes is left out")
check(any(story$file == "pse_müller.dat"), "Unicode file name")
without <- subject[subject$subject == "Jürgen", ]
check(nrow(without) == 1 && without$stories == 0, "the subject without stories has a row")
check(all(is.na(unlist(without[, -(1:3)]))), "the subject without stories is missing, not 0")

# Subject sums and word counts are the sums of the story rows.
with_stories <- subject[!is.na(subject$wc), ]
key <- paste(story$file, story$subject)
check(isTRUE(all.equal(as.vector(tapply(story$wc, key, sum)[paste(with_stories$file, with_stories$subject)]),
                       with_stories$wc)), "subject wc = sum of story wc")
for (g in groups) {
    sums <- tapply(story[[paste0(g, "_sum")]], key, sum)[paste(with_stories$file, with_stories$subject)]
    check(isTRUE(all.equal(as.vector(sums), with_stories[[paste0(g, "_sum")]])), paste(g, "sum"))
    y <- with_stories[[paste0(g, "_sum")]]
    x <- with_stories$wc
    check(max(abs(with_stories[[paste0(g, "_per1000")]] - y / x * 1000)) < 1e-9, paste(g, "per 1000"))
    ols <- residuals(lm(y ~ I(x / 1000)))
    robust <- residuals(rlm(y ~ I(x / 1000)))
    check(max(abs(with_stories[[paste0(g, "_resid")]] - ols)) < 1e-9, paste(g, "OLS residuals"))
    check(max(abs(with_stories[[paste0(g, "_resid_robust")]] - robust)) < 1e-6,
          paste(g, "robust residuals"))
}

# Sentence rows add up to the story rows: word counts, and a group's scored
# codes, which never outnumber its codes.
skey <- paste(sentence$file, sentence$subject, sentence$occurrence)
stkey <- paste(story$file, story$subject, story$occurrence)
counted <- story[story$sentences > 0, ]
check(isTRUE(all.equal(as.vector(table(skey)[paste(counted$file, counted$subject, counted$occurrence)]),
                       counted$sentences)), "sentence rows per story")
check(isTRUE(all.equal(as.vector(tapply(sentence$wc, skey, sum)[stkey[story$sentences > 0]]),
                       counted$wc)), "sentence wc adds up to the story's")
for (g in groups) {
    ones <- tapply(sentence[[g]], skey, sum)[stkey[story$sentences > 0]]
    check(isTRUE(all.equal(as.vector(ones), counted[[paste0(g, "_sum")]])),
          paste(g, "sentence flags add up to the story's sum"))
    check(all(story[[paste0(g, "_sum")]] <= story[[paste0(g, "_codes")]]), paste(g, "scored <= codes"))
    check(all(sentence[[g]] %in% c(0, 1)), paste(g, "0 or 1"))
}

# How the subject scores were made: the files with their sizes and SHA-256
# (sha256sum), the settings, and each robust fit's rounds as MASS::rlm counts
# them; the SPSS file's documents hold the same lines as the codebook.
codebook <- sub("\r$", "", readLines(file.path(out, "subject.csv.codebook.txt"),
                                       encoding = "UTF-8", warn = FALSE))
provenance <- codebook[(which(codebook == "How it was made") + 1):length(codebook)]
check(grepl("^Made \\(UTC\\): \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$",
            grep("^Made", provenance, value = TRUE)), "the time in UTC")
sums <- read.table(file.path(out, "sha256.txt"), col.names = c("hash", "name"))
for (i in seq_len(nrow(sums))) {
    name <- sub("^\\./", "", sums$name[i])
    size <- file.size(file.path(out, "data", name))
    check(paste0("Data file: ", name, ", ", size, " bytes, SHA-256 ", sums$hash[i]) %in% provenance,
          paste("the hash of", name))
}
check(paste("Subjects:", nrow(subject)) %in% provenance, "subjects")
check(paste("Stories:", nrow(story)) %in% provenance, "stories")
check("Code syntax: =[code]" %in% provenance, "code syntax")
check("Group 4: Macht/Power: pow1" %in% provenance, "groups")
check("Sentence rule: oncePerSentence" %in% provenance, "sentence rule")
check("Row filter: stories are the rows whose trialcode matches story*" %in% provenance, "row filter")
group_names <- c("Zugehörigkeit", "Achievement motive", "Macht/Power")
for (k in seq_along(groups)) {
    fit <- rlm(with_stories[[paste0(groups[k], "_sum")]] ~ I(with_stories$wc / 1000))
    check(paste0("Robust fit of ", group_names[k], ": ", nrow(with_stories), " subjects, ",
                 length(fit$conv), " rounds, ", if (fit$converged) "converged" else "not converged")
          %in% provenance, paste(groups[k], "rounds as rlm counts them"))
}
label <- attr(read_sav(file.path(out, "subject.sav"))$Achievement_motive_resid_robust, "label")
check(identical(label, "robust residual of Achievement_motive_sum on words / 1,000, Huber k = 1.345"),
      "the robust residual's label")
pspp_text <- paste(readLines(file.path(out, "subject.pspp.txt"), encoding = "UTF-8", warn = FALSE),
                   collapse = " ")
pspp_text <- gsub("\\s+", " ", pspp_text)
for (line in c("Program: Quillmar", "Sentence rule: oncePerSentence", "Robust fit of Macht/Power",
               sums$hash[1])) {
    check(grepl(line, pspp_text, fixed = TRUE), paste("PSPP shows the documents:", line))
}
check(grepl("Quillmar [^ ]+, scores per subject", pspp_text), "PSPP shows the file label")

# Column names stay unique when two groups give one stem.
colliding <- read_delimited(file.path(out, "colliding.csv"), ",")
check(!anyDuplicated(names(colliding)) && "Pow_er_2_sum" %in% names(colliding),
      "unique names in CSV")
colliding_xlsx <- read_excel(file.path(out, "colliding.xlsx"), .name_repair = "minimal")
check(identical(names(colliding_xlsx), names(colliding)), "unique names in Excel")

# A byte-order mark only when asked for.
check(identical(readBin(file.path(out, "bom.csv"), "raw", 3), as.raw(c(0xef, 0xbb, 0xbf))), "BOM")
check(!identical(readBin(file.path(out, "story.csv"), "raw", 3), as.raw(c(0xef, 0xbb, 0xbf))),
      "no BOM unless asked")

if (failures > 0) {
    cat(failures, "check(s) failed\n")
    quit(status = 1)
}
cat("every format read back in R with the same values; residuals as lm() and MASS::rlm()\n")
